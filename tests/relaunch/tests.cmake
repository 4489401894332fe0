# The stub's tests run the built rilkroot.
add_dependencies(mavo_tests rilkroot)

# The git test runs the mavodiff program itself.
add_dependencies(mavo_tests mavodiff)

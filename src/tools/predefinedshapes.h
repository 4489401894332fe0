// The pieces of map geometry that "Create Predefined Object" builds from
// new Vertices, LineDefs, SideDefs and Sectors: rectangles and polygons as
// rooms or as objects inside a Sector (a pillar, a sunken pool, a pedestal,
// a light box), stairs, and a door. Every coordinate is worked out in 32
// bits before anything is made: a piece that would leave the map's range,
// or pass 32767 objects of a kind, is refused with a message and nothing
// changes. The new objects are the last of their arrays.
#pragma once

#include <cstdint>

// Where a piece goes: the insertion point and the Sector around it (-1
// outside every Sector).
struct PredefinedPlace {
    int16_t x, y;
    int sector;
};

// What an object inside a Sector becomes ("PoolPedLight").
enum InnerObjectKind { kPillar = 0, kSunkenPool = 1, kPedestal = 2, kLightBoxes = 3 };

// n new Vertices around (x, y): Vertex k at x + trunc(R cos(6.2832 k / n)),
// y + trunc(R sin(6.2832 k / n)). The caller has checked that they fit.
void AddPolygonVertices(int16_t x, int16_t y, int sides, int radius);

// A room (a new Sector, its LineDefs clockwise so that their SideDefs face
// in) or an object in place.sector (counter-clockwise, facing out; a kind
// other than kPillar adds an inner Sector depth below or above the
// surrounding one). width along x, length along y from the point; a
// polygon is centred on it. True when built.
bool BuildRectangle(const PredefinedPlace &place, int width, int length, bool room, int kind,
                    int depth);
bool BuildPolygon(const PredefinedPlace &place, int sides, int radius, bool room, int kind,
                  int depth);

struct StairsValues {
    int16_t floor, ceiling; // of the lowest and every step's ceiling
    int16_t steps, stepHeight, stepWidth, stepDepth;
    int16_t angle; // degrees, counter-clockwise
};
// The refusal of the "Stairs" box, or null when the values fit.
const char *StairsProblem(const StairsValues &v);
// Steps rising north from the point, step k a new Sector floor + k x
// height; as a room the side walls are one-sided, as an object two-sided
// towards place.sector. The top of the last step is left open. Turned by
// the angle about their centre.
bool BuildStairs(const PredefinedPlace &place, const StairsValues &v, bool room);

// A box of width x length in place.sector, turned by angle, made a door by
// the door maker. True when the box was built (the door maker may still
// have refused with a message).
bool BuildPredefinedDoor(const PredefinedPlace &place, int width, int length, int angle);

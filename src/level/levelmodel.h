// The level model: the level being edited, held as five dense arrays of the
// map records, with counts, capacities, the node lump statistics, the
// bounding box and the change flags. One level at a time; objects are
// referred to by their index in their array.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/records.h"

// The five arrays (far memory), each with its count in use and its capacity
// in records. Counts and capacities are 16-bit and never pass 32767.
extern Thing *ThingArray;
extern LineDef *LineDefArray;
extern SideDef *SideDefArray;
extern Vertex *VertexArray;
extern Sector *SectorArray;

extern int16_t ThingCount;
extern int16_t LineDefCount;
extern int16_t SideDefCount;
extern int16_t VertexCount;
extern int16_t SectorCount;

extern int16_t ThingCapacity;
extern int16_t LineDefCapacity;
extern int16_t SideDefCapacity;
extern int16_t VertexCapacity;
extern int16_t SectorCapacity;

// Sizes of the node lumps as loaded: record counts of SEGS, SSECTORS and
// NODES, byte sizes of REJECT and BLOCKMAP.
extern int16_t SegCount;
extern int16_t SSectorCount;
extern int16_t NodeCount;
extern uint16_t RejectSize;
extern uint16_t BlockmapSize;

// Bounding box of the vertexes at load time, widened by new vertexes.
extern int16_t LevelMinX;
extern int16_t LevelMinY;
extern int16_t LevelMaxX;
extern int16_t LevelMaxY;
// Widens the bounding box to include the point.
void WidenLevelBounds(const Vertex &p);

// The Sector that SideDef side faces; -1 for no SideDef (-1), a SideDef
// that does not exist or one whose Sector does not exist.
int SectorOfSide(int side);

// Name of the level being edited ("E1M1", "MAP01"), set by the level picker.
extern char LevelName[9];

// Unsaved changes exist.
extern bool LevelChanged;
// The geometry changed: the node lumps are stale.
extern bool MapChanged;

// The level was started empty (NEW): it has no node lumps of its own, and
// the lumps of the level of that name in its file are not its own either.
extern bool LevelIsNew;

// For each Vertex of the model as loaded, its number in the file's VERTEXES
// lump (loading drops the Vertices no LineDef uses). While MapChanged is
// clear the Vertices are those of the file, and a save that copies the
// file's VERTEXES writes LineDefs through this table. Empty for a new level.
extern std::vector<int16_t> VertexFileNumbers;

// The largest count of objects of one kind.
inline constexpr int16_t kMaxObjectCount = 32767;

// Reads the level named LevelName from CurrentLevelWad into the model, or
// sets up an empty model with the new-level capacities. Leaves
// CurrentLevelWad's directory pointer at the level's marker. Damaged input
// (a level or lump that is missing or lies outside the file, a reference to
// an object that does not exist, a count past 32767) is refused: false, no
// level held, and the reason in LevelLoadError.
bool LoadLevel(bool newLevel);
// Why the last LoadLevel refused its level ("" when it did not).
extern std::string LevelLoadError;

// Sets up the model of a new level: every array allocated with the
// new-level capacities (200 Things, 1500 LineDefs, 2000 SideDefs, 1000
// Vertices, 300 Sectors), counts and node statistics 0, the bounding box
// empty. Frees any level held before. Touches no WAD.
void StartEmptyLevel();

// Frees the five arrays and zeroes their counts and pointers. Safe with no
// level loaded; capacities are left for LoadLevel to set.
void DiscardLevel();

// Adds one record at the end of the kind's array (direction > 0), growing the
// array by the kind's step when the count passes the capacity, or removes the
// last record (direction <= 0; never below 0). Kinds without an array are
// fatal. A kind that already holds 32767 objects is not grown: the user is
// told and the result is false, with the model unchanged.
bool ResizeObject(ObjectKind kind, int direction);

// True when n more objects of the kind fit under the 32767 limit.
bool HasRoomFor(ObjectKind kind, int n);

// The references of the model that name no object, at most limit of them,
// each as "LineDef 3 of level E1M1 uses SideDef 9; SIDEDEFS holds 5": a
// LineDef's Vertices (-1 is none of them) and SideDefs (-1 is none), a
// SideDef's Sector. Empty when every reference holds.
std::vector<std::string> FindBrokenReferences(int limit);

// Tells far memory where the five arrays are, so that ResizeFar moves them.
void RegisterLevelModel();
// A new block of capacity records of the kind (fatal when out of memory).
void *AllocLevelArray(ObjectKind kind, int16_t capacity);

// Size in bytes of one record of the kind (0 for kinds without an array).
int RecordSize(ObjectKind kind);

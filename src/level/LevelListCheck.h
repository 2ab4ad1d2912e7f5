#pragma once
// The content check of the level list (`horde check`): every scene a level list names exists
// and is a level the horde can play to its end. A level scene holds exactly one LevelHandler
// (its spawner and its end), an object tagged "MainTarget" (what the horde runs to), ground
// tagged "Land" under every place of the spawn grid (or members stand on nothing) and a camera
// rig (a CameraHandler, a CameraTarget and a Camera tagged "MainCamera", as the template
// camera_rig carries them).
//
// Each error names the file and the JSON pointer: a missing scene at the list entry that names
// it, what a scene lacks at the scene's object list, a second handler at that handler, a place
// of the grid without ground at the handler's start line.
#include <string>
#include <vector>

#include "platform/content/Compiled.h"
#include "platform/content/Library.h"

namespace horde {

// The grid of every horde up to this many members stands on the checked ground: 56 rows of
// the widest grid (9 columns, the last row holding 5), 8.8 m wide and reaching 60.5 m behind
// the start line at the default spacing of 1.1 m. The campaign's bots grow the horde to about
// 450 by its last level.
inline constexpr int kGroundCheckedHorde = 500;

struct LevelListEntry {
    std::string scene;   // the scene the entry names (s_Level)
    ContentPlace where;  // the entry's s_Level
};

// One level list: a QuestHandler written in a template or a scene, with its entries in order.
struct LevelList {
    ContentPlace where;  // the QuestHandler component
    std::vector<LevelListEntry> levels;
};

// Every level list the content writes, in the templates (prefabs, then interface panels) and
// then the scenes, each in file order. A file that does not compile gives none (CheckAll
// reports its errors); a list that a template writes is found once, in that template, however
// many scenes place it.
std::vector<LevelList> FindLevelLists(const ContentLibrary& lib);

// The scenes of every level list, each once, in list order: the levels the game plays.
std::vector<std::string> LevelScenes(const ContentLibrary& lib);

// Appends an error for every level list without an entry (at its m_QuestList), for content
// whose game starts (a Splash or GameMenu scene) but that has no level list (at that scene),
// for every level list entry whose scene is missing, for every listed scene
// that compiles but is no playable level (above), and for every coin bag whose save index a
// bag of an earlier listed level already has (at the later bag: the profile remembers one bag
// per index, so taking either would remove both). A scene listed twice is checked once.
void CheckLevelLists(const ContentLibrary& lib, ContentErrors& errors);

}  // namespace horde

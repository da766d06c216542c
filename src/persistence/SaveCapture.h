#pragma once

#include "persistence/SaveRecords.h"

class DrawPath;
class Inventory;
class MainController;
class UniteSquad;

// Builds the records of a saved game from the running game. Saving has two visible effects on it:
// the heroes' drawn paths are cleared from the map, and castles, gold mines, catacombs and shops
// are numbered 0..n-1 in their sorted order. It never draws from the game's random source.
class SaveCapture {
public:
    static MainControllerSave Game(MainController& game);
    // One hero with everything it carries; forExport keeps only the hero units of its squad.
    static MapHeroesSave Hero(DrawPath& hero, bool forExport);
    static InventorySave Inventory(const ::Inventory& inventory);
    // parentId: the owner's Id; the squad's transform is local to its parent object.
    static UniteSquadSave Squad(UniteSquad& squad, const Guid& parentId, bool forExport);
};

#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

// A generated map as plain values, before it is written as a scene: the ground, the crossings of
// its river, its roads, its sites and the players. x east, z north, world units; the map's corner
// (0, 0) is the origin.
struct GeneratedMap {
    struct Hill {
        glm::vec2 Center{0.0f};
        float Radius = 20.0f;
        float Height = 5.0f;
    };
    // A stretch of the river (carved deep) or a ford (shallow enough to wade through).
    struct RiverBand {
        std::vector<glm::vec2> Points;
        float Depth = 2.5f;
    };
    struct Crossing {
        enum class Kinds { Bridge, Ford };
        Kinds Kind = Kinds::Bridge;
        glm::vec2 Center{0.0f};
        glm::vec2 Across{1.0f, 0.0f};  // unit direction from one bank to the other
    };
    enum class SiteKinds { Capital, Castle, Mine, Catacombs, Shop, Chest, Sack, Guard };
    struct Site {
        SiteKinds Kind = SiteKinds::Castle;
        glm::vec2 Position{0.0f};
        float Yaw = 0.0f;                        // degrees about the up axis; the site's front faces its gate side
        int Owner = -1;                          // player index, or -1 for none
        int Seat = -1;                           // the seat whose share of the map it belongs to, -1 when shared
        std::string Name;                        // castles: the language key of its name
        std::string GuardTemplate;               // guards and catacombs: the squad template
        std::vector<std::string> ItemTemplates;  // what lies inside or on it
        int Tier = 0;                            // guards and catacombs: the strength step
    };
    struct Player {
        std::string Race;
        int Capital = -1;  // index into Sites
        int Mine = -1;     // the mine it starts with
    };

    float Side = 320.0f;
    std::vector<Hill> Hills;
    std::vector<glm::vec2> RiverLine;  // the river's centre line, whole
    std::vector<RiverBand> River;      // how it is carved: deep stretches and fords
    std::vector<Crossing> Crossings;
    std::vector<std::vector<glm::vec2>> Roads;
    std::vector<Site> Sites;
    std::vector<Player> Players;

    static constexpr float RIVER_WIDTH = 10.0f;
    static constexpr float RIVER_DEPTH = 2.5f;
    static constexpr float FORD_DEPTH = 0.4f;
    // Half the width of the river's cut, banks included: nothing stands closer to its centre line.
    static constexpr float RIVER_REACH = RIVER_WIDTH;

    // The distance from a point to the river's centre line (a large number without a river).
    float DistanceToRiver(glm::vec2 point) const;
    // The point where a hero stands to enter the site: before its gate or beside it.
    glm::vec2 EntryPoint(const Site& site) const;
    // The radius a site keeps free around its position.
    static float Footprint(SiteKinds kind);
};

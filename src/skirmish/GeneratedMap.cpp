/*
 * Answers questions of distance and room about a generated map: how far a point is from the river,
 * how much space a site keeps and where it is entered.
 */
#include "skirmish/GeneratedMap.h"

#include "skirmish/MapGeometry.h"

#include <cmath>
#include <limits>

float GeneratedMap::DistanceToRiver(glm::vec2 point) const { return MapGeometry::DistanceToLine(RiverLine, point); }

float GeneratedMap::Footprint(SiteKinds kind) {
    switch (kind) {
        case SiteKinds::Capital:
        // Half the diagonal of that square is about 17.4, so 19 leaves some room at the corners.
        case SiteKinds::Castle: return 19.0f;  // the walls' 24.6 square, turned any way
        case SiteKinds::Mine: return 12.0f;
        case SiteKinds::Catacombs: return 7.0f;
        case SiteKinds::Shop: return 5.5f;
        case SiteKinds::Chest:
        case SiteKinds::Sack: return 2.0f;
        case SiteKinds::Guard: return 4.0f;
    }
    return 5.0f;
}

// For every kind the entry lies inside the site's own footprint, for example 15 against 19 for a
// castle.
glm::vec2 GeneratedMap::EntryPoint(const Site& site) const {
    // How far in front of the site's position its gate lies (the templates' gate points).
    float ahead = 0.0f;
    switch (site.Kind) {
        case SiteKinds::Capital:
        case SiteKinds::Castle: ahead = 15.0f; break;
        case SiteKinds::Mine: ahead = 3.0f; break;
        case SiteKinds::Catacombs: ahead = 4.5f; break;
        case SiteKinds::Shop: ahead = 3.0f; break;
        case SiteKinds::Guard: ahead = 2.5f; break;
        case SiteKinds::Chest:
        case SiteKinds::Sack: ahead = 1.5f; break;
    }
    return site.Position + MapGeometry::Front(site.Yaw) * ahead;
}

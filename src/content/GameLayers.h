#pragma once

namespace content {

// The game's named layers, registered on first use (each keeps its number from sky::Layers unless
// something else took that number first, in which case the objects stay on the default layer and
// a warning says so).
// "Enemy": thugs and other enemies.
int enemyLayer();
// "Climbable": walls the hero climbs; they are zip targets too.
int climbableLayer();
// "Building": buildings the hero zips to but does not climb.
int buildingLayer();

} // namespace content

#pragma once

// State the street brawlers share.
class GameConstant {
public:
    GameConstant() = delete;

    // The hero's health as the brawlers see it: at 0 or below they stop chasing.
    static inline float PlayerHealth = 100;
    // Body colliders of the brawler that last switched its body colliders off.
    static inline int ColliderLenght = 0;
};

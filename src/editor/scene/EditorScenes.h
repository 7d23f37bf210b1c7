// Puts the editor and its screens into the scene router's table.
#pragma once

class EditorScenes final {
public:
    EditorScenes() = delete;
    // The editor (12): a new level, or the level file the router was given;
    // the custom-level game (14); the custom-level browser (15) of the pack
    // given; the load-level browser (16).
    static void registerTargetScenes();
};

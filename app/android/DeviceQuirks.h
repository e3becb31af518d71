#pragma once
// Work-arounds for particular devices, derived once from the device configuration file and the
// configured game id while the game object is constructed, then only read.
class DeviceConfigTable;

struct DeviceQuirks {
    // The popup hides element 24 of its layout.
    static bool hidePopupElement24;
    // The procedural population scatters meshes on the GPU.
    static bool gpuScatterMeshes;
    // Characters load "char_npcharacter_motorola.xml" for "char_npcharacter.xml".
    static bool altCharacterTechnique;
    // Depth is cleared to 0 and tested greater-or-equal.
    static bool reversedDepth;
    // The HUD neither draws nor handles its button 25.
    static bool altGameIdVariant;

    // Evaluates the rules in table order with exact, case-sensitive names. Flags once set stay
    // set; gpuScatterMeshes is assigned every time.
    static void Apply(const DeviceConfigTable& table, const char* configuredGameId,
                      const char* secondGameId, bool otherScreenSize);
    // All false, as at load.
    static void Clear();
    // Hands the renderer the flags it acts on (reversed depth, the character technique), and the
    // scatter areas theirs, as settings of their own. Before the renderer is created: the state
    // cache takes the depth direction when it starts.
    static void PushRenderSettings();
};

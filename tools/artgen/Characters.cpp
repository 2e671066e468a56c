/*
 * Registers the map characters, the player's appearances and their ground shadows as pictures in
 * the catalogue. A figure is first described by a FigureLook, a record of colours and style codes
 * that comes from Kinds() or is computed by PlayerLooks(). AddFigure then turns one look into
 * sixteen entries, four facings times four poses, each with a callback that does the drawing.
 * AddCharacters drives this and opens a group before it adds the pictures that belong to it.
 */
#include "Catalogue.h"
#include "Figure.h"
#include "Palette.h"

#include <array>

namespace artgen {

namespace {

// Size classes. For map characters they are the drawing scale and for shadows the size of the
// ellipse, but PlayerLooks uses them only to tell the classes apart.
constexpr float kSmall = 0.74f, kMedium = 1.0f, kLarge = 1.12f, kHuge = 1.3f;

struct FigureKind {
    // Becomes the folder in the picture path; the group text in AddCharacters repeats these names
    // by hand.
    const char* name;
    const char* meaning;
    FigureLook look;
};

// The three style codes are neighbouring ints, so swapping hair style, hat and outfit still
// compiles. What has no parameter, such as the beard, keeps FigureLook's default until the caller
// sets it.
FigureLook Look(float scale, uint32_t hair, uint32_t top, uint32_t bottom, uint32_t accent, int hairStyle,
                int hat, int outfit, int species = 0, bool glasses = false, Color skin = pal::Skin) {
    FigureLook l;
    l.scale = scale;
    l.hair = Color::Hex(hair);
    l.skin = skin;
    l.top = Color::Hex(top);
    l.bottom = Color::Hex(bottom);
    l.shoes = pal::WoodDark;
    l.accent = Color::Hex(accent);
    l.hairStyle = hairStyle;
    l.hat = hat;
    l.outfit = outfit;
    l.species = species;
    l.glasses = glasses;
    return l;
}

FigureLook Elder() {
    FigureLook l = Look(kMedium, 0xeeeae6, 0x5a6b4a, 0x4a4040, 0xf2c45a, 1, 0, 2);
    l.beard = true;
    return l;
}

// Species 2 is painted in the top colour without arms and legs, so the hair colour shows only in
// the beard and the accent in the cap.
FigureLook Ghost() {
    FigureLook l = Look(kMedium, 0xffffff, 0xeef0fb, 0xeef0fb, 0xb9d3e6, 0, 1, 0, 2);
    l.beard = true;
    return l;
}

FigureLook Calico() {
    FigureLook l = Look(kSmall, 0xf7f1e6, 0xe39a4e, 0x4a3a3e, 0xe9776a, 0, 0, 0, 1);
    l.patches = true;
    return l;
}

const std::vector<FigureKind>& Kinds() {
    static const std::vector<FigureKind> kinds = {
        {"Girl", "a young woman in a rose dress",
         Look(kMedium, 0x7a4a3a, 0xe8a0a8, 0xe8a0a8, 0xf6e2b3, 0, 5, 1)},
        {"Boy", "a boy in a blue shirt", Look(kSmall, 0x3b2f3a, 0x6d93cf, 0x5a4a60, 0xf2c45a, 1, 0, 0)},
        {"Elder", "an old man with white hair and a beard in a keeper's coat", Elder()},
        {"Shopkeeper", "a shopkeeper with an apron",
         Look(kLarge, 0x5a3b2e, 0x7fae6a, 0x6b5040, 0xe9776a, 1, 4, 3)},
        {"Officer", "an officer in navy uniform",
         Look(kLarge, 0x2e2630, 0x3f5a8a, 0x2e3550, 0x2e3550, 1, 1, 4)},
        {"Scholar", "a scholar with glasses and a long coat",
         Look(kMedium, 0x4a3a5a, 0x5fb0a8, 0x3f4a5a, 0xf2c45a, 2, 0, 2, 0, true)},
        {"Cat", "a calico cat on all fours (white with orange and black patches)", Calico()},
        {"Ghost", "a friendly ghost of an old keeper, with his beard and cap", Ghost()},
        {"Child", "a small girl with twin tails",
         Look(kSmall, 0xc9804a, 0xf2c45a, 0xe9776a, 0xe9776a, 5, 3, 1)},
        {"Sailor", "a sea captain with a grey beard colour, cap and navy coat",
         Look(kLarge, 0x8d8a93, 0x2e3550, 0x2e3550, 0xf2c45a, 1, 1, 2)},
        {"Chef", "a tall cook",
         Look(kHuge, 0x3b2f3a, 0xfbf5ea, 0x5a4a60, 0xe9776a, 1, 2, 3, 0, false, pal::SkinTan)},
    };
    return kinds;
}

// The player's appearances 0 to 22; the size class follows the placement table of the player.
std::array<FigureLook, 23> PlayerLooks() {
    // Supplies what the loop leaves alone: skin, shoes and accent for all appearances, and hair
    // style 0 for those not listed there.
    const FigureLook base = Look(kMedium, 0x8a4a3a, 0x34406a, 0x34406a, 0xe9776a, 0, 3, 2);
    std::array<FigureLook, 23> looks;
    looks.fill(base);
    // In these tables the position is the appearance number. A missing entry would still compile,
    // because the end of the array is filled with zeros, and the later appearances would take
    // their neighbour's value.
    const float sizes[23] = {kMedium, kSmall,  kMedium, kMedium, kLarge,  kMedium, kLarge, kLarge,
                             kSmall,  kMedium, kMedium, kSmall,  kMedium, kMedium, kSmall, kSmall,
                             kLarge,  kHuge,   kLarge,  kMedium, kSmall,  kSmall,  kMedium};
    const uint32_t tops[23] = {0x34406a, 0xe9776a, 0x34406a, 0xf6e2b3, 0x5a4a60, 0x7fae6a, 0x3f5a8a, 0x9d86b8,
                               0xa9a4b2, 0xe8a0a8, 0xfbf5ea, 0xf2c45a, 0x5fb0a8, 0xb3536f, 0x6d93cf, 0x7fae6a,
                               0x2e3550, 0x8a5e45, 0xc99a6e, 0x34406a, 0xcdbfe0, 0xeef0fb, 0x1d2540};
    const int outfits[23] = {2, 1, 2, 3, 2, 0, 4, 2, 0, 1, 1, 0, 2, 1, 0, 0, 4, 0, 3, 2, 1, 0, 2};
    const int hats[23] = {3, 3, 3, 4, 0, 1, 1, 0, 0, 5, 3, 1, 0, 2, 1, 0, 1, 0, 4, 3, 5, 0, 2};
    const int species[23] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0};
    for (int n = 0; n < 23; ++n) {
        FigureLook& l = looks[static_cast<size_t>(n)];
        // The player's picture is scaled by the appearance table (3.5 for medium, 2.5-2.9 for small, 3.6-3.7
        // for large), so every appearance is drawn at the medium size and only its proportions differ.
        l.scale = sizes[n] == kSmall ? 0.96f : 1.0f;
        l.top = Color::Hex(tops[n]);
        l.bottom = l.outfit == 1 ? l.top : Color::Hex(0x4a3a50);
        l.outfit = outfits[n];
        l.hat = hats[n];
        l.species = species[n];
        // Has to come after the table values to override them: appearance 8 has the top 0xa9a4b2
        // in the table but ends with 0xe0a070 for hair, top and bottom.
        if (l.species == 1)
            l.hair = Color::Hex(0xe0a070), l.top = l.hair, l.bottom = l.hair;
        if (l.species == 3)
            l.top = Color::Hex(0x8a5e45), l.bottom = l.top, l.hair = l.top;
        // These are the kLarge entries of sizes, and the list below holds the kSmall ones except 8
        // and 21, whose species is not 0. Change them together with the table.
        if (n == 4 || n == 6 || n == 7 || n == 16 || n == 18)
            l.hairStyle = 2; // grown up: long hair
        if (n == 1 || n == 11 || n == 14 || n == 15 || n == 20)
            l.hairStyle = 5; // a child: twin tails
        if (n == 12)
            l.glasses = true;
    }
    return looks;
}

// Facing suffixes in the order of the player's picture list: down left, up left, down right, up right.
constexpr const char* kFacings[4] = {"DL", "UL", "DR", "UR"};
// Runs parallel to kPoses: one index picks both the file suffix and the pose, so J goes with
// Pose::Crouch.
constexpr const char* kFrames[4] = {"0", "1", "2", "J"};
constexpr Pose kPoses[4] = {Pose::Idle, Pose::StepA, Pose::StepB, Pose::Crouch};

void AddFigure(Catalogue& cat, const std::string& folder, const FigureLook& look) {
    for (int f = 0; f < 4; ++f) {
        // Art is drawn facing right only, and the left facings are its mirror image. For f = 1
        // (UL) both flags are set: the back view is drawn, then flipped.
        const bool back = f == 1 || f == 3;
        const bool mirror = f == 0 || f == 1;
        for (int p = 0; p < 4; ++p) {
            // The callback keeps its own copy of the look, because the array from PlayerLooks
            // lives only until AddCharacters returns.
            cat.Add(folder + kFacings[f] + "_" + kFrames[p] + ".png", kFigureW, kFigureH,
                    [look, back, mirror, p] {
                        Image img = look.species == 1 ? DrawCat(look, back, kPoses[p])
                                                      : DrawFigure(look, back, kPoses[p]);
                        return mirror ? img.Mirrored() : img;
                    });
        }
    }
}

} // namespace

void AddCharacters(Catalogue& cat) {
    cat.BeginGroup(
        "Characters/<Kind>/<F>_<P>.png", kFigureW, kFigureH, "feet: (80, 214)",
        "Map characters. Kinds: Girl, Boy, Elder, Shopkeeper, Officer, Scholar, Cat, Ghost, Child, Sailor, "
        "Chef. "
        "F = DL, UL, DR, UR (down left, up left, down right, up right); P = 0 standing, 1 and 2 walking "
        "(\"beMove\"), J crouch for the jump motions");
    for (const FigureKind& k : Kinds())
        AddFigure(cat, std::string("Characters/") + k.name + "/", k.look);

    cat.BeginGroup(
        "Player/<n>/<F>_<P>.png", kFigureW, kFigureH, "feet: (80, 214)",
        "Player appearance n = 0-22 except 2 (invisible: no pictures). Same facings and frames as the "
        "characters; all drawn at the medium size, the appearance table's scale sizes them; small-class "
        "appearances are children and a cat, large ones grown-ups, 17 a bear suit");
    const auto looks = PlayerLooks();
    for (int n = 0; n < 23; ++n) {
        // The look for 2 is computed all the same, which keeps the array index equal to the
        // appearance number.
        if (n == 2)
            continue;
        AddFigure(cat, "Player/" + std::to_string(n) + "/", looks[static_cast<size_t>(n)]);
    }

    cat.BeginGroup("Characters/Shadow_<S>.png", 128, 48, "centre",
                   "Ground shadow of a figure; S = s, m, L, LL");
    const std::pair<const char*, float> shadows[] = {
        {"s", kSmall}, {"m", kMedium}, {"L", kLarge}, {"LL", kHuge}};
    for (const auto& [name, scale] : shadows)
        cat.Add(std::string("Characters/Shadow_") + name + ".png", 128, 48,
                [scale] { return DrawFigureShadow(scale); });
}

} // namespace artgen

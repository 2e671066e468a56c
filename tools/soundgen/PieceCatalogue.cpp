/*
 * Holds the fixed list of pieces as plain data: what each one's mood, key, tempo, meter, harmony
 * and random seed are. Rows are filled by position, so their values must follow the field order of
 * PieceSpec, and a field inserted before the seed would shift every row. No row gives minSeconds,
 * so all of them keep its default of 30 seconds.
 */
#include "Music.h"

namespace soundgen {

// Rows must stay in number order without gaps, because piece n is found at index n - 1. Each seed
// is the number times 101, which keeps them distinct; changing one changes the random details of
// that piece. As an example of the timing, row 1 has four bars of four beats at 96 bpm, so a bar
// lasts 2.5 s and a progression 10 s, and three rounds fill the 30 seconds. Rows 27 and 29 are
// ambiences: RenderAmbience takes no key, tempo or progression, so those columns don't reach it.
const std::vector<PieceSpec>& PieceCatalogue() {
    using S = Style;
    using M = Mode;
    using T = Meter;
    // number, mood, tonic, mode, tempo, meter, progression, seed. Titles live in music_table.json.
    static const std::vector<PieceSpec> pieces{
        {1, S::Daily, 65, M::Major, 96, T::Four, "1 6 4 5", 101},
        {2, S::Warm, 58, M::Major, 84, T::Four, "1 3 4 1-5", 202},
        {3, S::Title, 62, M::Major, 88, T::Four, "1 5 6 3 4 1 4 5", 303},
        {4, S::Mystery, 62, M::Minor, 72, T::Four, "1 6 4 5M", 404},
        {5, S::Tension, 64, M::Phrygian, 112, T::Four, "1 2 1 7", 505},
        {6, S::Sad, 57, M::Minor, 64, T::Three, "1 6 3 7", 606},
        {7, S::Warm, 55, M::Major, 58, T::SixEight, "1 4 1 5", 707},
        {8, S::Playful, 60, M::Major, 120, T::Four, "1 6 2 5", 808},
        {9, S::Mystery, 61, M::Dorian, 76, T::Four, "1 4 1 7", 909},
        {10, S::Night, 63, M::Major, 80, T::Four, "27 57 17 67", 1010},
        {11, S::Daily, 57, M::Major, 104, T::Four, "1 4 6 5", 1111},
        {12, S::Sad, 64, M::Minor, 60, T::Four, "1 4 6 5M", 1212},
        {13, S::Tension, 59, M::HarmonicMinor, 128, T::Four, "1 1 6 5", 1313},
        {14, S::Lullaby, 65, M::Major, 96, T::Three, "1 4 5 1", 1414},
        {15, S::Bright, 62, M::Mixolydian, 116, T::Four, "1 7 4 1", 1515},
        {16, S::Eerie, 66, M::Phrygian, 60, T::Four, "1 2 1 7", 1616},
        {17, S::Nostalgic, 55, M::Major, 56, T::SixEight, "1 3 4 5", 1717},
        {18, S::Waltz, 58, M::Major, 132, T::Three, "1 6 2 5", 1818},
        {19, S::Chase, 57, M::Minor, 140, T::Four, "1 7 6 5M", 1919},
        {20, S::Warm, 64, M::Major, 76, T::Four, "1 5 6 4", 2020},
        {21, S::Daily, 55, M::Major, 100, T::Four, "4 5 3 6", 2121},
        {22, S::Mystery, 55, M::Minor, 68, T::Four, "1 4 1 5M", 2222},
        {23, S::Night, 65, M::Major, 76, T::Four, "47 37 27 17", 2323},
        {24, S::Sad, 60, M::Minor, 58, T::Three, "1 4 5M 1", 2424},
        {25, S::Playful, 63, M::Major, 112, T::Four, "1 2 4 5", 2525},
        {26, S::Tension, 62, M::Minor, 66, T::SixEight, "1 1 6 5M", 2626},
        {27, S::RainAmbience, 60, M::Major, 60, T::Four, "1", 2727},
        {28, S::Warm, 62, M::Major, 72, T::Three, "1 6 4 5", 2828},
        {29, S::TownAmbience, 60, M::Major, 60, T::Four, "1", 2929},
        {30, S::Bright, 57, M::Lydian, 108, T::Four, "1 2 1 5", 3030},
        {31, S::Mystery, 64, M::Minor, 92, T::Four, "1 7 6 7", 3131},
        {32, S::Daily, 60, M::Major, 88, T::Four, "1 3 6 4-5", 3232},
        {33, S::Eerie, 60, M::HarmonicMinor, 54, T::Three, "1 6 4 5", 3333},
        {34, S::Nostalgic, 57, M::Major, 60, T::SixEight, "1 5 6 4", 3434},
        {35, S::Waltz, 55, M::Minor, 120, T::Three, "1 4 5M 1", 3535},
        {36, S::Chase, 64, M::HarmonicMinor, 150, T::Four, "1 6 4 5", 3636},
        {37, S::Lullaby, 60, M::Major, 84, T::Three, "1 4 1 5", 3737},
        {38, S::Tension, 65, M::Minor, 84, T::Four, "1 4 6 5M", 3838},
        {39, S::Sad, 61, M::Major, 62, T::Four, "1 5 6 3 4 1 4 5", 3939},
        {40, S::Warm, 59, M::Major, 80, T::Four, "4 5 3 6 2 5 1 1", 4040},
        {41, S::Ending, 62, M::Major, 60, T::Four, "1 5 6 3 4 1 2 5", 4141},
        {42, S::Ending, 57, M::Major, 62, T::Four, "4 5 3 6 4 5 1 1", 4242},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return pieces;
}

} // namespace soundgen

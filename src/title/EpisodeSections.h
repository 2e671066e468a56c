#pragma once
// Episodes 1 to 30 and the story sections they start at; section 10600 belongs to no episode.
namespace EpisodeSections {

inline constexpr int FIRST_EPISODE = 1;
inline constexpr int LAST_EPISODE = 30;
inline constexpr int GAP_SECTION = 10600;

/// 9900 + 100 n for episodes 1 to 6, 10000 + 100 n from episode 7 on.
constexpr int SectionOfEpisode(int n) {
    return n <= 6 ? 9900 + 100 * n : 10000 + 100 * n;
}

/// The inverse, with integer division: (s − 10000) / 100 above 10600, else (s − 9900) / 100.
constexpr int EpisodeOfSection(int s) {
    return s > GAP_SECTION ? (s - 10000) / 100 : (s - 9900) / 100;
}

} // namespace EpisodeSections

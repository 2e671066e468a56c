/*
 * Measures talk pages and choice answers in both languages and reports those that overflow.
 * ReadTalkPanels turns the rectangles of the talk window template into five text boxes, and
 * CheckTalkFit lays each page out at its box's width and compares the heights. The array of boxes
 * is all that passes between the two, indexed by the panel number in the talk command. Choice
 * answers do not use the boxes; they are held to one line of a fixed width.
 */
#include "scenario/TalkFit.h"

#include "events/ChoiceText.h"
#include "events/EventCommandTable.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "events/CommandText.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace scenario {

namespace {

using nlohmann::json;

constexpr float SCREEN_W = 1280, SCREEN_H = 720;
// The position in this list is the panel number that a talk command gives, so the order must not
// change.
constexpr const char* PANEL_NAMES[5] = {"BigPanel", "NormalPanel", "SmallPanel", "MonologuePanel",
                                        "SubPanel"};

// The first object named `name` in the tree under `node` (itself included).
const json* FindChild(const json& node, const std::string& name) {
    if (!node.is_object()) {
        return nullptr;
    }
    if (auto n = node.find("name"); n != node.end() && *n == name) {
        return &node;
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        // Depth first: the whole subtree of one child is searched before the next child. The
        // pointer returned leads into the parsed document and is valid only as long as that lives.
        for (const json& child : *children) {
            if (const json* found = FindChild(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The first component of the given type, or null. A "type" that is not a string makes value()
// throw, which ReadTalkPanels catches.
const json* Component(const json& node, const std::string& type) {
    if (auto list = node.find("components"); list != node.end() && list->is_array()) {
        for (const json& c : *list) {
            if (c.is_object() && c.value("type", "") == type) {
                return &c;
            }
        }
    }
    return nullptr;
}

// Size of a rectangle from its anchors and size delta inside a parent of the given size.
std::pair<float, float> RectSize(const json& rect, float parentW, float parentH) {
    // A missing key falls back to the given pair, while an array that is too short or holds no
    // numbers throws a json::exception.
    const auto two = [&](const char* key, float a, float b) {
        const json v = rect.value(key, json::array({a, b}));
        return std::pair<float, float>{v.at(0).get<float>(), v.at(1).get<float>()};
    };
    const auto [minX, minY] = two("anchorMin", 0.5f, 0.5f);
    const auto [maxX, maxY] = two("anchorMax", 0.5f, 0.5f);
    const auto [dw, dh] = two("sizeDelta", 0, 0);
    // The anchors give the share of the parent that is covered, and the delta is added to it.
    // Anchors 0 and 1 with delta -40 in a parent 640 wide give 600; equal anchors cover nothing,
    // so the delta alone is the size.
    return {(maxX - minX) * parentW + dw, (maxY - minY) * parentH + dh};
}

// Splits a text at "//" and trims each part: "a // b" gives "a" and "b". There is always at least
// one page, and a separator at the very end adds an empty one.
std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    const std::string t = CommandText::Trim(text);
    size_t start = 0;
    while (true) {
        const size_t at = t.find("//", start);
        pages.push_back(
            CommandText::Trim(t.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) {
            return pages;
        }
        start = at + 2;
    }
}

} // namespace

std::optional<std::array<PanelBox, 5>> ReadTalkPanels(const std::filesystem::path& prefab,
                                                      std::string& error) {
    std::ifstream in(prefab);
    // With exceptions off, a parse failure gives a discarded value. A file that could not be
    // opened ends up there too, because the stream yields no text.
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = prefab.string() + ":0: the talk window template cannot be read";
        return std::nullopt;
    }
    std::array<PanelBox, 5> boxes;
    try {
        for (size_t i = 0; i < 5; ++i) {
            const json* panel = FindChild(doc, PANEL_NAMES[i]);
            // Searched below the panel, not from the root, so that each panel gets its own "Text".
            // A null at any step carries through to the single test below.
            const json* text = panel ? FindChild(*panel, "Text") : nullptr;
            const json* panelRect = panel ? Component(*panel, "RectTransform") : nullptr;
            const json* textRect = text ? Component(*text, "RectTransform") : nullptr;
            const json* label = text ? Component(*text, "Text") : nullptr;
            if (!panelRect || !textRect || !label) {
                error = prefab.string() + ":0: " + PANEL_NAMES[i] + " has no Text with a rectangle";
                return std::nullopt;
            }
            const auto [pw, ph] = RectSize(*panelRect, SCREEN_W, SCREEN_H);
            // The text's anchors refer to the panel, so the panel's size has to be worked out
            // first.
            const auto [tw, th] = RectSize(*textRect, pw, ph);
            boxes[i] = {tw, th, label->value("fontSize", 30), label->value("lineSpacing", 1.0f)};
        }
    } catch (const json::exception& e) {
        error = prefab.string() + ":0: the talk window template is malformed: " + e.what();
        return std::nullopt;
    }
    return boxes;
}

std::vector<std::string> CheckTalkFit(const Scenario& scenario, const std::array<PanelBox, 5>& panels) {
    std::vector<std::string> out;
    struct Language {
        const char* name;
        const char* family;
    };
    // Index 0 goes with mainText and eventCommand, index 1 with the CH fields; the loops below
    // rely on this order.
    const Language languages[2] = {{"JP", vz::Fonts::SANS_JAPANESE}, {"CH", vz::Fonts::SANS_CHINESE}};
    for (const Language& l : languages) {
        if (!vz::FontLibrary::Find(l.family)) {
            out.push_back(fmt::format("fonts:0: {} is not installed, so the {} pages cannot be measured",
                                      l.family, l.name));
        }
    }
    // Without both fonts the measurements would mean nothing, so only the missing fonts are
    // reported.
    if (!out.empty()) {
        return out;
    }
    for (const auto& r : scenario.events) {
        if (r.eventType == EventCommandTable::CHOICE) {
            // An answer is one line on its button: 640 units less the text's inset, at 28 px (TalkWindow.json).
            constexpr float ANSWER_TEXT_WIDTH = 600;
            for (int lang = 0; lang < 2; ++lang) {
                vz::TextStyle style;
                style.font = languages[lang].family;
                style.size = 28;
                const auto answers = ChoiceAnswers(lang == 0 ? r.mainText : r.mainTextCH);
                for (size_t a = 0; a < answers.size(); ++a) {
                    // The layout wraps at the given width, so an answer that is too wide shows up
                    // as a second line.
                    const vz::TextLayout layout = vz::LayoutText(answers[a], style, ANSWER_TEXT_WIDTH);
                    if (layout.lines.size() > 1) {
                        out.push_back(fmt::format("{}: Choice ({}): answer {} does not fit its button on one line "
                                                  "({:.0f} units at 28 px)",
                                                  r.at.Text(), languages[lang].name, a + 1, ANSWER_TEXT_WIDTH));
                    }
                }
            }
            continue;
        }
        if (r.eventType != 0) {
            continue;
        }
        for (int lang = 0; lang < 2; ++lang) {
            // Each language has its own command, so the bracket and the panel may differ between
            // the two.
            const auto fields = CommandText::Split(lang == 0 ? r.eventCommand : r.eventCommandCH);
            int bracket = 0, panel = 0;
            try {
                bracket = CommandText::IntField(fields, 1);
                panel = CommandText::IntField(fields, 2);
            } catch (const CommandTextError&) {
                // Skips this language only; the other one is still measured.
                continue; // the signature check reports it
            }
            // Must stay ahead of the lookup below, which does not check its index.
            if (panel < 0 || panel > 4) {
                continue;
            }
            const PanelBox& box = panels[static_cast<size_t>(panel)];
            vz::TextStyle style;
            style.font = languages[lang].family;
            style.size = box.fontSize;
            style.lineSpacing = box.lineSpacing;
            const auto pages = Pages(lang == 0 ? r.mainText : r.mainTextCH);
            for (size_t p = 0; p < pages.size(); ++p) {
                // Bracket 0 gives both marks, 1 and 2 give none, and other values only the opening
                // one. The marks are measured with the page because they take up room and can push
                // its end onto another line.
                const std::string open = bracket == 1 || bracket == 2 ? "" : "「";
                const std::string close = bracket == 0 ? "」" : "";
                const vz::TextLayout layout = vz::LayoutText(open + pages[p] + close, style, box.width);
                // Half a pixel of slack absorbs float rounding: in a box 120 high, 120.4 passes
                // and 120.6 is reported.
                if (layout.height > box.height + 0.5f) {
                    out.push_back(
                        fmt::format("{}: Talk ({}): page {} needs {} lines ({:.0f} px) but panel {} shows "
                                    "{:.0f} px ({:.0f} x {:.0f} at {} px)",
                                    r.at.Text(), languages[lang].name, p + 1, layout.lines.size(),
                                    layout.height, panel, box.height, box.width, box.height, box.fontSize));
                }
            }
        }
    }
    return out;
}

} // namespace scenario

/*
 * Holds notices in a first-in, first-out queue beside a list of the kinds already posted. Post
 * adds to both, while Take removes from the queue alone, so a kind that has been taken is still
 * refused when posted again.
 */
#include "state/PlayerNotices.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace PlayerNotices {
namespace {

std::deque<eKind> waiting;
std::vector<eKind> posted;

} // namespace

void Post(eKind kind) {
    if (std::find(posted.begin(), posted.end(), kind) != posted.end()) {
        return;
    }
    posted.push_back(kind);
    waiting.push_back(kind);
}

std::optional<eKind> Waiting() {
    return waiting.empty() ? std::nullopt : std::optional<eKind>(waiting.front());
}

std::optional<eKind> Take() {
    // Copies the front before it is popped; an empty queue gives nullopt and stays untouched.
    auto next = Waiting();
    if (next) {
        waiting.pop_front();
    }
    return next;
}

std::string Text(eKind kind, bool chinese) {
    switch (kind) {
    case eKind::DatabaseRepaired:
        return chinese
                   ? "存档数据已损坏，已重新建立。\n原数据已另存备份。"
                   : "セーブデータが壊れていたため、\n作り直しました。\n元のデータは別名で残してあります。";
    case eKind::DataFolderUnwritable:
        return chinese ? "无法写入数据文件夹，游戏无法存储。\n请检查存储空间和权限。"
                       : "データの保存先に書き込めないため、\nゲームを保存できません。\n空き容量と権限を確認"
                         "してください。";
    case eKind::DatabaseMissing:
        return chinese ? "找不到存档数据，已重新建立。\n游戏将从头开始。"
                       : "セーブデータが見つからないため、\n作り直しました。\n最初から始まります。";
    case eKind::AlreadyRunning:
        return chinese ? "游戏已在运行中。\n请使用已打开的窗口。"
                       : "ゲームはすでに起動しています。\n開いているウィンドウを\n使ってください。";
    }
    // Reached only by a value outside the enumerators, which gives an empty text.
    return {};
}

bool EndsTheGame(eKind kind) {
    return kind == eKind::DataFolderUnwritable || kind == eKind::AlreadyRunning;
}

void Reset() {
    // Both lists must go: a kind left in `posted` could not be queued again.
    waiting.clear();
    posted.clear();
}

} // namespace PlayerNotices

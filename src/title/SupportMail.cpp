/*
 * Builds a mail link from plain facts. SupportMailUrl joins the address with the subject and body
 * texts, and runs both through EscapeUriData so that no character in them can be read as a URL
 * separator.
 */
#include "title/SupportMail.h"

#include <cctype>

std::string EscapeUriData(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte turns into three characters.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // std::isalnum needs a non-negative value, and a negative char would give a wrong HEX
        // index. The three UTF-8 bytes E3 81 AE come out as "%E3%81%AE".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0x0F]);
        }
    }
    return out;
}

std::string SupportMailSubject(const SupportMailFacts& facts, bool chinese) {
    if (chinese) {
        return facts.appTitle + "《" + facts.appTitleCH + "》" + "反馈";
    }
    return facts.appTitle + "のフィードバック";
}

std::string SupportMailBody(const SupportMailFacts& facts, bool chinese) {
    std::string body = chinese ? "不满之处·改良建议等\n" : "不満点・改善点など\n";
    body += "\n\n";
    body += chinese ? "---------下方显示OS版本等---------\n---------不需要请删除---------\n"
                    : "---------以下にOSのVerなどを表示しています---------\n"
                      "---------必要のない場合削除して下さい---------\n";
    body += "\n";
    body += "Device   : " + facts.deviceModel + "\n";
    body += "OS       : " + facts.operatingSystem + "\n";
    body += "Ver      : " + facts.version + "\n";
    body += "Language : " + facts.systemLanguage + "\n";
    return body;
}

// "?" and "&" are added unescaped because they separate the parts. Inside the body a newline
// becomes "%0A" and a space "%20".
std::string SupportMailUrl(const SupportMailFacts& facts, bool chinese) {
    return facts.address + "?subject=" + EscapeUriData(SupportMailSubject(facts, chinese)) +
           "&body=" + EscapeUriData(SupportMailBody(facts, chinese));
}

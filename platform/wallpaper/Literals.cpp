/*
 * Turns paths and texts into words that other programs' parsers read back unchanged. The quoting
 * functions walk the text by UTF-16 unit and return complete literals, while swayWord() adds no
 * quotes and may refuse.
 */
#include "platform/wallpaper/Literals.h"

#include <QUrl>

namespace murvo::platform::wallpaper {

namespace {

QString unicodeEscape(char16_t unit) {
    return QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
}

}  // namespace

QString fileUri(const QString& path) {
    // QUrl leaves sub-delimiters such as "'" and ";" as they are; they are
    // legal in a path and the literal escaping below covers the quotes.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString gvariantString(const QString& text) {
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            out += unicodeEscape(c.unicode());
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('\'');
}

QString javascriptString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '"' || u == '\'') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u > 0x7e) {
            // A character outside the basic plane arrives as two surrogate units and leaves as two
            // escapes, which JavaScript joins again.
            out += unicodeEscape(u);
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString swayWord(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Drops what was built so far; an empty text gives the same empty result.
        if (u < 0x20 || u == 0x7f) return {};
        const bool plain = u > 0x7f || c.isLetterOrNumber() || u == '/' || u == '.' || u == '_' || u == '-';
        if (!plain) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace murvo::platform::wallpaper

/*
 * Reads the two kinds of markup in a caption, "&" and "||", in separate passes.
 */
#include "button/AccessKey.h"

namespace murvo::button {

QString accessKeyOf(const QString& caption) {
    QString key;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // The scan goes on, so a later "&" wins: "&Save &As" gives "A".
        key = i + 1 < caption.size() ? QString(caption[i + 1]) : QString();
    }
    return key;
}

QString captionText(const QString& caption) {
    QString text = caption;
    return text.replace(QStringLiteral("||"), QStringLiteral("\r\n"));
}

}  // namespace murvo::button

#include "StandardTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>
#include <cstring>

namespace murvo::platform {

bool loadStandardTexts() {
    // Owned by the application, so it lives as long as any window may ask it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString systemReason(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return QStringLiteral("系统找不到指定的文件");
    case EACCES: return QStringLiteral("拒绝访问");
    case ENOSPC: return QStringLiteral("磁盘空间不足");
    case EROFS: return QStringLiteral("磁盘是只读的");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

}  // namespace murvo::platform

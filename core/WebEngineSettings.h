#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QLoggingCategory>

// The application settings the web engine needs before the application object exists, in the
// program, the helper programs that host the engine's subprocesses and the tests alike. Change
// them here for all.
//
// With the GPU the engine draws pages in OpenGL contexts shared with the widgets, which must be
// asked for before the application object exists; the shared context then loads the OpenGL
// driver at every start, with or without web content. Without the GPU ("--disable-gpu", our
// default) the engine composes pages in software and needs no shared context, so the program
// asks for none. Qt WebEngine 6.4 then must not write its start-up report of the shared
// context (qt.webenginecontext): the report reads the missing context and crashes.

// The engine's switches: ours from the configuration, then those the user set in
// QTWEBENGINE_CHROMIUM_FLAGS (a later switch wins).
inline QByteArray webEngineChromiumFlags(const QByteArray &ours, const QByteArray &existing)
{
    const QByteArray first = ours.trimmed();
    const QByteArray second = existing.trimmed();
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() ? second : first;
    return first + ' ' + second;
}

// Whether the engine may draw with the GPU: "--disable-gpu" is not among its switches.
inline bool webEngineMayUseGpu(const QByteArray &chromiumFlags)
{
    return !chromiumFlags.simplified().split(' ').contains("--disable-gpu");
}

namespace webEngineSettingsDetail {

inline QLoggingCategory::CategoryFilter &previousFilter()
{
    static QLoggingCategory::CategoryFilter filter = nullptr;
    return filter;
}

// Every other category as before; the engine's context report off, whatever the rules say.
inline void withoutContextReport(QLoggingCategory *category)
{
    if (previousFilter())
        previousFilter()(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
    }
}

} // namespace webEngineSettingsDetail

// chromiumFlags: the switches the engine will start with (see webEngineChromiumFlags).
inline void applyWebEngineApplicationSettings(const QByteArray &chromiumFlags)
{
    if (webEngineMayUseGpu(chromiumFlags)) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return;
    }
    using namespace webEngineSettingsDetail;
    if (!previousFilter())
        previousFilter() = QLoggingCategory::installFilter(&withoutContextReport);
}

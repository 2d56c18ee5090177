#include "shell/ViewTree.h"

#include "gateway/TKanzo.h"
#include "pages/TorvixLayout.h"
#include "widgets/BuiltinImages.h"

ViewTree::ViewTree(TKanzo &kanzo, Maker maker, QObject *parent)
    : QObject(parent)
    , make(std::move(maker))
    , m_kanzo(&kanzo)
{
    connect(&kanzo, &TKanzo::configurationEnding, this, &ViewTree::drop);
    connect(&kanzo, &TKanzo::configurationShown, this, &ViewTree::rebuild);
    connect(&kanzo, &TKanzo::statusDataArrived, this, [this](const QString &text) {
        if (m_tree)
            m_tree->processStatusData(text);
    });
    connect(&kanzo, &TKanzo::valuesDue, this, [this] {
        if (m_tree)
            m_tree->RefreshValues();
    });
    connect(&kanzo, &TKanzo::imagesArrived, this, [this] {
        if (m_tree)
            m_tree->RefreshImages();
    });
    connect(&kanzo, &TKanzo::gatewayConnected, this, [this] {
        if (m_tree && m_tree->hasPages())
            m_tree->resetVisEnToAppOpen();
    });
    kanzo.alertOnScreen = [this] { return m_tree && m_tree->alertShowing(); };
}

ViewTree::~ViewTree()
{
    if (m_kanzo)
        m_kanzo->alertOnScreen = nullptr;
    drop();
}

void ViewTree::drop()
{
    // Forgotten before it goes: nothing reaches a tree on its way out.
    TorvixLayout *old = m_tree.data();
    m_tree = nullptr;
    delete old;
    // The pictures of its pages (or of the start screen) that nothing else shows go with it.
    BuiltinImages::forgetUnusedLargePictures();
}

void ViewTree::rebuild()
{
    drop();
    if (make && m_kanzo)
        m_tree = make(m_kanzo->startFrame(), m_kanzo->pageTree());
    Q_EMIT rebuilt();
}

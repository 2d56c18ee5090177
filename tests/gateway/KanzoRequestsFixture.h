#pragma once

#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/TorvixConThread.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "support/TestFolders.h"
#include "support/gateway/RecordingKanzo.h"

#include <gtest/gtest.h>

// A controller that sends nothing, with one account (profile 3, hash "cafe"), saving its
// settings into a scratch folder.
class KanzoRequestsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registration saves the settings: into a scratch data folder.
        baseState().appDataFolder = folder.path();
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        account->Profile = 3;
        kanzo.addAccount(std::move(account));
    }
    void TearDown() override
    {
        GatewayVersion = savedVersion;
        dialogHooks() = DialogHooks();
        baseState().appDataFolder = savedFolder;
    }

    QString body(int index) const { return kanzo.sent.at(index)->postbody.join(QString()); }

    orvixtest::ScratchFolder folder;
    QString savedFolder = baseState().appDataFolder;
    RecordingKanzo kanzo;
    int savedVersion = GatewayVersion;
};

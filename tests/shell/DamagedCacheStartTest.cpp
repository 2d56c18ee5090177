// A start whose cached frame file is damaged: the file is refused whole and nothing of it is
// built; the account shows the start screen, and its settings and kept values stay.
#include "cells/TorvixEmptyStartCell.h"
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixFrame.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/ProfileFiles.h"
#include "support/StoredFiles.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// A frame record by the file's format: "V002", its type and size codes as short texts, six
// integers (one byte each), its edge, and its children between list start and end.
QByteArray frameRecord(char type, qint8 page, const QByteArray &children = {})
{
    const auto shortText = [](const QByteArray &text) -> QByteArray {
        return QByteArray(1, '\x06') + char(text.size()) + text;
    };
    QByteArray record = shortText("V002") + shortText(QByteArray(1, type)) + shortText("r");
    for (const qint8 number : {qint8(0), qint8(0), qint8(0), qint8(-1), qint8(-1), page})
        record += QByteArray(1, '\x02') + char(number);
    return record + shortText("d") + QByteArray(1, 1) + children + QByteArray(1, 0);
}

TEST(DamagedCacheStartTest, ADamagedFrameFileLeavesNothingOfItselfBehind)
{
    HomeScope home;
    const QString data = GetAppDataFolder();
    const QString temperature = QStringLiteral("0.2/0/1.F1");
    {
        // The last run: the sample profile taken and a temperature kept.
        TMainForm last;
        ASSERT_TRUE(last.kanzo()->profiles().parseProfileXML(sampleProfile()));
        SetStatusString(temperature, QStringLiteral("21.5"));
        last.close();
    }
    // The frame file, 14 KB, now holds 200,000 sibling page frames.
    const QByteArray sibling = frameRecord('p', 2);
    const QByteArray damaged = deflateZlib(frameRecord('v', -1, sibling.repeated(200000)));
    ASSERT_LT(damaged.size(), 16 * 1024);
    QFile file(data + QStringLiteral("layouts.0.ocf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    TMainForm form;
    form.resize(400, 650);
    form.show();
    EXPECT_EQ(form.findChildren<TorvixFrame *>().size(), 1) << "the start screen's frame only";
    EXPECT_EQ(form.findChildren<TorvixEmptyStartCell *>().size(), 1);
    EXPECT_EQ(form.kanzo()->pageTree(), nullptr);
    EXPECT_EQ(form.kanzo()->alertDefinitions(), nullptr);
    form.close();

    const std::optional<StoredSettings> settings = readStoredSettings(data + settingsFileName);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->accounts, QStringList{"New account"});
    EXPECT_EQ(readStoredValues(data + QStringLiteral("status.olf")).value(temperature), "21.5");
}

} // namespace

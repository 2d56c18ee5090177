/*
 * Exercises a store of text values under keys such as "3.lamp.I1", where the part before the first
 * dot is an account number. Some tests go through the free functions, which work on the one store
 * behind statusStore(); others build a StatusStore of their own and take it through save and load.
 * The file format is UTF-8 with a leading mark and one key=value line per entry. Lookups ignore
 * letter case, the first of equal keys counts, and a file that cannot be read is moved aside
 * instead of being overwritten.
 */
#include "core/StatusStore.h"

#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class StatusStoreTest : public ::testing::Test
{
protected:
    // The free functions share one store for the whole process, so it is emptied before and after
    // a test; otherwise entries would leak from one test into the next.
    void SetUp() override { statusStore() = StatusStore(); }
    void TearDown() override
    {
        statusStore() = StatusStore();
        // One test makes German the default locale, which is also process-wide; this puts the
        // neutral one back even if that test fails.
        QLocale::setDefault(QLocale::c());
    }

    // The file is closed, and so flushed, when the local QFile goes out of scope, before the store
    // reads it.
    void writeFile(const QByteArray &bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before path, whose initialiser uses it; members are built in the order of their
    // declaration.
    orvixtest::ScratchFolder folder;
    QString path = folder.file(QStringLiteral("status.olf"));
};

TEST_F(StatusStoreTest, KeysIgnoreLetterCaseAndEmptyValuesRemoveEntries)
{
    SetStatusString(QStringLiteral("3.lamp.I1"), QStringLiteral("1"));
    EXPECT_EQ(GetStatusInt(QStringLiteral("3.LAMP.I1")), 1);
    SetStatusString(QStringLiteral("3.LAMP.i1"), QStringLiteral("2"));
    ASSERT_EQ(statusStore().entries().size(), 1);
    // Writing under another letter case changes the value of the existing entry and keeps the key
    // as it was first spelled.
    EXPECT_EQ(statusStore().entries()[0].key, QStringLiteral("3.lamp.I1"));
    EXPECT_EQ(GetStatusString(QStringLiteral("3.lamp.I1")), QStringLiteral("2"));

    SetStatusString(QStringLiteral("3.lamp.I1"), QString());
    // Removing an entry that does not exist and writing under an empty key both do nothing, so the
    // store ends up empty.
    SetStatusString(QStringLiteral("3.other.I1"), QString());
    SetStatusString(QString(), QStringLiteral("255"));
    EXPECT_TRUE(statusStore().entries().isEmpty());
    EXPECT_EQ(GetStatusString(QStringLiteral("3.lamp.I1")), QString());
}

TEST_F(StatusStoreTest, NumbersUseADotUnderAnyLocaleAndReadEitherSeparator)
{
    // German writes 21.5 as 21,5. Stored values must not follow that, or a file would read
    // differently after a change of language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetStatusFloat(QStringLiteral("1.t.F1"), 21.5);
    EXPECT_EQ(GetStatusString(QStringLiteral("1.t.F1")), QStringLiteral("21.5"));
    EXPECT_DOUBLE_EQ(GetStatusFloat(QStringLiteral("1.t.F1")), 21.5);
    // Reading accepts the comma as well, so -3,25 is read as -3.25.
    SetStatusString(QStringLiteral("1.t.F2"), QStringLiteral("-3,25"));
    EXPECT_DOUBLE_EQ(GetStatusFloat(QStringLiteral("1.t.F2")), -3.25);
    SetStatusInt(QStringLiteral("1.t.I1"), -1234567);
    EXPECT_EQ(GetStatusString(QStringLiteral("1.t.I1")), QStringLiteral("-1234567"));

    // Text that is no number reads as 0, and so does a missing key; the two cannot be told apart
    // by the number alone.
    SetStatusString(QStringLiteral("1.t.S1"), QStringLiteral("warm"));
    EXPECT_EQ(GetStatusInt(QStringLiteral("1.t.S1")), 0);
    EXPECT_DOUBLE_EQ(GetStatusFloat(QStringLiteral("1.t.S1")), 0.0);
    EXPECT_EQ(GetStatusInt(QStringLiteral("1.missing")), 0);
}

TEST_F(StatusStoreTest, ClearAccountRemovesOnlyThatAccountsEntries)
{
    // Only keys that begin with "3." belong to account 3. "13." and "30." merely contain the
    // digit, "x3." has something before it, and "3" has no dot.
    for (const char *key : {"3.x.I1", "13.x.I1", "3.y.F1", "30.y.S1", "x3.z", "3"})
        SetStatusString(QString::fromLatin1(key), QStringLiteral("1"));
    ClearAccountStatus(3);
    QStringList kept;
    for (const StatusStore::Entry &entry : statusStore().entries())
        kept << entry.key;
    EXPECT_EQ(kept, QStringList({"13.x.I1", "30.y.S1", "x3.z", "3"}));
}

TEST_F(StatusStoreTest, AccountsExchangingPlacesTakeTheirValuesAlong)
{
    for (const char *line :
         {"3.x.I1=a", "1.x.I1=b", "13.x.I1=c", "1.y.F1=d", "demo1.x.I1=e", "x3.z=f"}) {
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char('='));
        statusStore().setValue(parts.at(0), parts.at(1));
    }
    // Both renamings have to happen in one go. Turning 1 into 3 first would mix the two accounts,
    // and the way back could not separate them. Here 3.x.I1 and 1.x.I1 trade their values a and b,
    // and 1.y.F1, which has no counterpart, moves to account 3.
    ExchangeAccountStatus(1, 3);
    QStringList lines;
    for (const StatusStore::Entry &entry : statusStore().entries())
        lines << entry.key + QLatin1Char('=') + entry.value;
    // Sorted because the test is about keys and values, not about the order of the entries.
    lines.sort();
    EXPECT_EQ(lines, QStringList({"1.x.I1=a", "13.x.I1=c", "3.x.I1=b", "3.y.F1=d", "demo1.x.I1=e",
                                  "x3.z=f"}));
}

// A place remembers where its entry was; removals, loads and other stores must not leave it
// pointing at another entry.
TEST_F(StatusStoreTest, APlaceFollowsItsEntryWhereverTheListMovesIt)
{
    StatusStore store;
    StatusStore::Place lamp(QStringLiteral("1.Lamp.I1"));
    // Looking up a missing entry gives an empty text. The place must not remember this miss for
    // good, since the entry is added just below.
    EXPECT_EQ(store.value(lamp), QString());
    store.setValue(QStringLiteral("1.first.I1"), QStringLiteral("f"));
    store.setValue(QStringLiteral("1.lamp.i1"),
                   QStringLiteral("old")); // appended after the look-up
    EXPECT_EQ(store.value(lamp), QStringLiteral("old"));
    // Removing the entry in front shifts the lamp from index 1 to 0. A place trusting its old
    // index would now point past the end of the list.
    store.setValue(QStringLiteral("1.first.I1"), QString()); // the lamp moves up
    store.setValue(lamp, QStringLiteral("1"));
    EXPECT_EQ(store.value(QStringLiteral("1.LAMP.I1")), QStringLiteral("1"));
    ASSERT_EQ(store.entries().size(), 1);
    EXPECT_EQ(store.entries()[0].key, QStringLiteral("1.lamp.i1"));

    // The remembered entry is gone. The next write through the place must add a new one instead of
    // writing to the old position.
    store.clearAccount(1);
    EXPECT_EQ(store.value(lamp), QString());
    store.setValue(lamp, QStringLiteral("2")); // appended under the place's own key
    store.setValue(QStringLiteral("1.other.I1"), QStringLiteral("3"));
    EXPECT_EQ(store.entries()[0].key, QStringLiteral("1.Lamp.I1"));

    // A copy and a reloaded store are other lists: the place is looked up again in each.
    StatusStore copy = store;
    StatusStore::Place x(QStringLiteral("1.X.I1"));
    // In the copy this entry is third, while the original has only two. Using the copy's index
    // there would read outside the list.
    copy.setValue(x, QStringLiteral("x"));
    EXPECT_EQ(copy.value(x), QStringLiteral("x"));
    EXPECT_EQ(store.value(x), QString());
    // Removed in the copy alone; the same place must find nothing there and still find "2" in the
    // original.
    copy.setValue(QStringLiteral("1.Lamp.I1"), QString());
    EXPECT_EQ(copy.value(lamp), QString());
    EXPECT_EQ(store.value(lamp), QStringLiteral("2"));
    // Opening for writing creates the file empty, and the temporary QFile closes it again at the
    // end of the statement.
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    store.load(path);
    EXPECT_EQ(store.value(lamp), QString());
    store.setValue(lamp, QString()); // removing what is not there changes nothing
    EXPECT_TRUE(store.entries().isEmpty());

    // A place made without a key names no entry, so writing through it must not add one with an
    // empty key.
    StatusStore::Place none;
    store.setValue(none, QStringLiteral("1"));
    EXPECT_TRUE(store.entries().isEmpty());
}

TEST_F(StatusStoreTest, SaveAndLoadRoundTripInOrder)
{
    StatusStore store;
    // The value holds equals signs itself: a line is split at the first one, so "a=b=c" comes back
    // whole.
    store.setValue(QStringLiteral("2.b.S1"), QStringLiteral("a=b=c"));
    store.setValue(QStringLiteral("1.a.I1"), QStringLiteral("7"));
    store.setValue(QStringLiteral("1.c.S1"), QStringLiteral("gr\u00fcn \u20ac"));
    ASSERT_TRUE(store.save(path));
    // Entries are written in the order they were added, not sorted: account 2 comes before account
    // 1.
    EXPECT_EQ(readFile(path),
              QByteArray("\xEF\xBB\xBF"
                         "2.b.S1=a=b=c\n1.a.I1=7\n1.c.S1=gr\xC3\xBCn \xE2\x82\xAC\n"));
    // No other file may remain in the folder after a save, such as a temporary one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"status.olf"}));

    StatusStore loaded;
    // Loading replaces the content and does not add to it, so this entry must be gone afterwards.
    loaded.setValue(QStringLiteral("9.old"), QStringLiteral("1"));
    loaded.load(path);
    ASSERT_EQ(loaded.entries().size(), 3);
    EXPECT_EQ(loaded.value(QStringLiteral("2.B.s1")), QStringLiteral("a=b=c"));
    EXPECT_EQ(loaded.value(QStringLiteral("1.c.S1")), QStringLiteral("gr\u00fcn \u20ac"));
    EXPECT_EQ(loaded.value(QStringLiteral("9.old")), QString());
}

TEST_F(StatusStoreTest, EntriesTheFileCannotCarryStayInMemoryButAreNotWritten)
{
    StatusStore store;
    // Written as it is, this value would take up two lines, and the second would be read back as
    // an entry of its own, 2.injected.
    store.setValue(QStringLiteral("1.a.S1"), QStringLiteral("line\n2.injected=1"));
    store.setValue(QStringLiteral("1.b.S1"), QStringLiteral("cr\rvalue"));
    store.setValue(QStringLiteral("1.c\n.S1"), QStringLiteral("x"));
    // An equals sign in a key would move the split: the line would come back as key "1.d" with
    // value "e.S1=x". In a value the sign does no harm.
    store.setValue(QStringLiteral("1.d=e.S1"), QStringLiteral("x"));
    store.setValue(QStringLiteral("1.ok.I1"), QStringLiteral("5"));
    ASSERT_TRUE(store.save(path));
    EXPECT_EQ(readFile(path), QByteArray("\xEF\xBB\xBF"
                                         "1.ok.I1=5\n"));
    EXPECT_EQ(store.value(QStringLiteral("1.a.S1")), QStringLiteral("line\n2.injected=1"));
    // Leaving entries out of the file must not drop them from the running store.
    EXPECT_EQ(store.entries().size(), 5);
}

TEST_F(StatusStoreTest, LoadSkipsMarkAndBadLinesAndAcceptsBothLineEnds)
{
    // Three of these lines count: 1.a, 1.A and 1.c. A line without a separator, an empty line, an
    // empty value and an empty key are skipped. The two spellings of one key are both kept as
    // entries, and the last line needs no line end.
    writeFile("\xEF\xBB\xBF"
              "1.a=1\r\nno separator\n\n1.b=\n=no key\n1.A=2\n1.c=x=y");
    StatusStore store;
    ASSERT_TRUE(store.load(path));
    const QList<StatusStore::Entry> entries = store.entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].key, QStringLiteral("1.a"));
    EXPECT_EQ(entries[0].value, QStringLiteral("1"));
    EXPECT_EQ(entries[1].key, QStringLiteral("1.A"));
    EXPECT_EQ(entries[2].value, QStringLiteral("x=y"));

    // An empty file is a valid one with no entries, so the former content goes.
    writeFile("");
    store.load(path);
    EXPECT_TRUE(store.entries().isEmpty());

    // A character cut short at the end of the file is dropped, as the decoder drops it.
    writeFile("1.a=\xC3\xA4\n1.b=x\xE2\x82");
    ASSERT_TRUE(store.load(path));
    EXPECT_EQ(store.value(QStringLiteral("1.a")), QStringLiteral("\u00e4"));
    EXPECT_EQ(store.value(QStringLiteral("1.b")), QStringLiteral("x"));
}

// Lines are read eight bytes at a time: keys, separators and line ends fall on every place of
// a word, keys run longer than what is folded on the stack, and every key read is found under
// its name in other letter case; lines without a separator between them are skipped.
TEST_F(StatusStoreTest, KeysOfEveryLengthAreFoundInAnyLetterCase)
{
    // Lengths 3 to 26 run through three whole words of eight bytes, so a separator falls on each
    // position within a word; the long ones lie around 256.
    QList<int> lengths;
    for (int length = 3; length <= 26; ++length)
        lengths << length;
    lengths << 255 << 256 << 257 << 300;
    QByteArray file;
    QMap<QByteArray, QByteArray> expected;
    for (int length : lengths) {
        QByteArray key("1.");
        // Even positions get small letters and odd ones capitals, so a key begins 1.cDeF and
        // differs from both its lower-case and its upper-case form.
        for (int i = 2; i < length; ++i)
            key += char((i % 2 ? 'A' : 'a') + i % 26);
        // The value repeats the length one to three times, for example 555 for length 5, so a
        // value given to the wrong key is noticed. Line ends alternate between the two kinds.
        const QByteArray value = QByteArray::number(length).repeated(1 + length % 3);
        file += key + '=' + value + (length % 2 ? "\r\n" : "\n");
        // A piece of 0 to 10 characters that has no equals sign; for lengths 11 and 22 it is an
        // empty line.
        file += key.left(length % 11) + "\n"; // no separator
        expected.insert(key, value);
    }
    file += "1.last=cut"; // no line break at the end
    expected.insert("1.last", "cut");
    writeFile(file);
    StatusStore store;
    ASSERT_TRUE(store.load(path));
    // Equal counts show that none of the lines without a separator became an entry.
    EXPECT_EQ(store.entries().size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString key = QString::fromLatin1(it.key());
        EXPECT_EQ(store.value(key.toLower()), QString::fromLatin1(it.value())) << it.key().data();
        EXPECT_EQ(store.value(key.toUpper()), QString::fromLatin1(it.value())) << it.key().data();
    }
}

// What the program reads back is what it wrote, byte for byte, however the entries were
// changed, added, removed and looked up in between; the file of another run keeps its order,
// duplicates and letter case.
TEST_F(StatusStoreTest, AWrittenFileReadsBackUnchanged)
{
    // Holds a repeated key in other letter case, characters of two, three and four bytes, an
    // equals sign inside a value, and Ä and ä, which count as the same letter in a key.
    const QByteArray written("\xEF\xBB\xBF"
                             "1.lamp.I1=1\n1.LAMP.i1=shadowed\n2.t.F1=21.5\n"
                             "1.gr\xC3\xBC\xC3\x9F"
                             "e.S1=\xE2\x82\xAC \xF0\x9F\x92\xA1=on\n"
                             "1.\xC3\x84.S1=upper\n1.\xC3\xA4.S1=lower\n");
    writeFile(written);
    StatusStore store;
    ASSERT_TRUE(store.load(path));
    // Unchanged entries come out as the same bytes, with the mark at the front and the shadowed
    // duplicate still in its place.
    EXPECT_EQ(store.serialised(), written);
    EXPECT_EQ(store.value(QStringLiteral("1.Lamp.I1")), QStringLiteral("1"));
    EXPECT_EQ(store.value(QStringLiteral("1.\u00e4.S1")), QStringLiteral("upper"));
    // Folding reaches beyond ASCII: Ü finds ü, while ß is the same in both spellings.
    EXPECT_EQ(store.value(QStringLiteral("1.GR\u00dc\u00dfE.S1")),
              QStringLiteral("\u20ac \U0001F4A1=on"));

    // Enough entries to make the list grow many times; the lookups below must still find the old
    // ones and the last one added.
    for (int i = 0; i < 1000; ++i)
        store.setValue(QStringLiteral("3.row%1.I1").arg(i), QString::number(i));
    store.setValue(QStringLiteral("2.T.f1"), QStringLiteral("22"));
    store.setValue(QStringLiteral("3.ROW500.I1"), QString());
    store.setValue(QStringLiteral("1.lamp.I1"), QString()); // the next one of its key counts
    EXPECT_EQ(store.value(QStringLiteral("1.lamp.I1")), QStringLiteral("shadowed"));
    ASSERT_TRUE(store.save(path));
    const QByteArray saved = readFile(path);

    StatusStore reread;
    ASSERT_TRUE(reread.load(path));
    EXPECT_EQ(reread.serialised(), saved);
    ASSERT_EQ(reread.entries().size(), store.entries().size());
    // Compared through value() and not through entry.value, because a shadowed duplicate holds a
    // text its key does not return: for 1.ä.S1 the entry says "lower", but the lookup gives
    // "upper".
    for (const StatusStore::Entry &entry : store.entries())
        EXPECT_EQ(reread.value(entry.key), store.value(entry.key)) << entry.key.toStdString();
    EXPECT_EQ(reread.value(QStringLiteral("2.t.F1")), QStringLiteral("22"));
    EXPECT_EQ(reread.value(QStringLiteral("3.row500.I1")), QString());
    EXPECT_EQ(reread.value(QStringLiteral("3.row999.I1")), QStringLiteral("999"));
}

TEST_F(StatusStoreTest, FirstOfDuplicateKeysCounts)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1.a=first\n1.A=second\n");
    file.close();
    StatusStore store;
    store.load(path);
    EXPECT_EQ(store.value(QStringLiteral("1.a")), QStringLiteral("first"));
}

TEST_F(StatusStoreTest, AFileThatCannotBeReadIsKeptAsideNotReplaced)
{
    // The size is given because the data holds a NUL byte, at which a length taken from the text
    // would stop. 0xFF does not occur in valid UTF-8, so the file as a whole is refused, though
    // its first line alone could be read.
    const QByteArray unreadable("1.a=1\n\xFF\xFE\x00garbage\n", 18);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unreadable);
    file.close();
    StatusStore store;
    // A refused file gives false and no entries at all, not the part before the bad bytes.
    EXPECT_FALSE(store.load(path));
    EXPECT_TRUE(store.entries().isEmpty());
    store.setValue(QStringLiteral("1.b"), QStringLiteral("2"));
    EXPECT_TRUE(store.save(path));
    // The refused bytes survive unchanged under the added ending, so the save that follows cannot
    // destroy them.
    EXPECT_EQ(readFile(path + QStringLiteral(".broken")), unreadable);
    EXPECT_EQ(readFile(path), QByteArray("\xEF\xBB\xBF"
                                         "1.b=2\n"));
    EXPECT_TRUE(store.load(path));
}

// A pipe in the cache's place would hold the start for good; a folder or a link to nothing
// cannot be read. Each is kept aside unread, and the next save writes the cache anew.
TEST_F(StatusStoreTest, WhatIsNoPlainFileIsKeptAsideWithoutBeingRead)
{
    // The rounds share one path, so from the second on a cache written by the round before stands
    // there when the next one begins.
    for (const orvixtest::NoPlainFile &c : orvixtest::noPlainFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.placeAt(path));
        StatusStore store;
        EXPECT_FALSE(store.load(path));
        const QFileInfo aside(path + QStringLiteral(".broken"));
        // exists() follows links and is false for one that leads nowhere, so the link itself is
        // asked for as well.
        EXPECT_TRUE(aside.exists() || aside.isSymLink());
        store.setValue(QStringLiteral("1.b"), QStringLiteral("2"));
        EXPECT_TRUE(store.save(path));
        EXPECT_TRUE(store.load(path));
        EXPECT_EQ(store.value(QStringLiteral("1.b")), QStringLiteral("2"));
    }
}

TEST_F(StatusStoreTest, MissingFileOrFolderLeavesStoreEmptyAndSaveFails)
{
    StatusStore store;
    store.setValue(QStringLiteral("1.a"), QStringLiteral("1"));
    // A missing file also empties the store, so the entry set before does not pass for a loaded
    // one.
    store.load(folder.file(QStringLiteral("none.olf")));
    EXPECT_TRUE(store.entries().isEmpty());
    store.setValue(QStringLiteral("1.a"), QStringLiteral("1"));
    // save does not create the missing folder; it reports the failure through its result.
    EXPECT_FALSE(store.save(folder.file(QStringLiteral("missing/status.olf"))));
}

} // namespace

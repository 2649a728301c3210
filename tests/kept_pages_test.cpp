// The pages kept in memory for the open book: at most one entry for each of
// the last few page sizes, found only for a file of the size they were made
// from.
#include "engine/kept_pages.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(KeptPagesTest, KeepsTheMostRecentlyUsed)
{
    KeptPages kept;
    const QList<QByteArray> keys{"main", "full screen", "maximised"};
    for (const QByteArray& key : keys)
        kept.keep(key, {QString::fromLatin1(key)}, 100);
    // Finding the oldest makes it the newest, so the next one in is dropped.
    ASSERT_NE(kept.find("main", 100), nullptr);
    kept.keep("larger font", {QStringLiteral("larger font")}, 100);
    EXPECT_EQ(kept.find("full screen", 100), nullptr);
    for (const QByteArray& key : {QByteArray("main"), QByteArray("maximised"), QByteArray("larger font")}) {
        const QStringList* pages = kept.find(key, 100);
        ASSERT_NE(pages, nullptr) << key.constData();
        EXPECT_EQ(*pages, QStringList{QString::fromLatin1(key)});
    }
    // Kept again under the same key: replaced, not added.
    kept.keep("main", {QStringLiteral("again")}, 100);
    EXPECT_EQ(*kept.find("main", 100), QStringList{QStringLiteral("again")});
    EXPECT_NE(kept.find("maximised", 100), nullptr);
}

TEST(KeptPagesTest, AFileOfAnotherSizeFindsNothing)
{
    KeptPages kept;
    kept.keep("main", {QStringLiteral("page")}, 100);
    EXPECT_EQ(kept.find("main", -1), nullptr);
    // An entry found stale is let go, whatever the size asked next.
    EXPECT_EQ(kept.find("main", 100), nullptr);
    kept.keep("main", {QStringLiteral("page")}, 100);
    EXPECT_EQ(kept.find("main", 101), nullptr);
    kept.keep("main", {QStringLiteral("page")}, 100);
    kept.clear();
    EXPECT_TRUE(kept.isEmpty());
}

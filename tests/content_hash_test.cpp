// The book fingerprint depends on the bytes alone, not on how they were
// read in pieces, and tells apart texts that differ by one byte.
#include "engine/content_hash.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(ContentHashTest, SameBytesHoweverSplit)
{
    const QByteArray text = QByteArray("In the beginning God created the heaven and the earth.\n").repeated(9);
    const QByteArray whole = ContentHash::of(text);
    EXPECT_EQ(whole.size(), 16);
    for (const qsizetype piece : {1, 3, 7, 8, 9, 64, 1000}) {
        ContentHash hash;
        for (qsizetype at = 0; at < text.size(); at += piece)
            hash.add(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
        EXPECT_EQ(hash.result(), whole) << "pieces of " << piece;
    }
}

TEST(ContentHashTest, OneByteMakesADifference)
{
    const QByteArray text("In the beginning God created the heaven and the earth.");
    const QByteArray changed = QByteArray(text).replace("God", "Gód");
    const QByteArray different[] = {QByteArray(text).replace('.', '!'), text + '\0', text.chopped(1), changed,
                                    QByteArray()};
    for (const QByteArray& other : different)
        EXPECT_NE(ContentHash::of(other), ContentHash::of(text)) << other.constData();
}

// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The score card's rules, as a table of hands and categories.

#include "rules/Scoring.h"

#include <QTest>

using namespace rolla;

// Runs the scoring functions on fixed hands and records and compares the points, used rows,
// rankings, counts and names they give with expected values. hand() turns five plain numbers into
// the dice that the booking and preview tests need; the booking tests then call countFaces before
// bookCategory, which takes both the dice and their counts. One table of hands serves the booking
// and its preview, so a row added there binds both functions. Each test builds its own records, so
// the tests do not depend on their order. The metatype declarations let the enums travel as table
// columns.
Q_DECLARE_METATYPE(rolla::Category)
Q_DECLARE_METATYPE(rolla::BookingAction)
Q_DECLARE_METATYPE(rolla::BookingPreview::Kind)

namespace {
// The dice keep the order given and are not sorted, which matters to rows that differ only in
// where the odd die lies, such as 45555 and 55554.
Hand hand(std::array<int, 5> values)
{
    Hand dice;
    for (int i = 0; i < 5; ++i)
        dice[i].Value = std::int16_t(values[i]);
    return dice;
}
} // namespace

// Has no members, so nothing carries over from one test to the next. QtTest ties a table to its
// test by name alone: a slot and its _data slot must be renamed together.
class ScoringTest : public QObject {
    Q_OBJECT
private slots:
    // "points" is what the booking adds to the total, "used" is whether the row's flag is set
    // afterwards, and "action" is what bookCategory hands back to its caller.
    void bookingAppliesTheCategorysRule_data()
    {
        QTest::addColumn<QList<int>>("dice");
        QTest::addColumn<Category>("category");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("used");
        QTest::addColumn<BookingAction>("action");
        // Values are matched to columns by position, so this streams them in the order the columns
        // were added above. Rows that expect no action can leave the last argument out.
        auto row = [](const char *name, QList<int> dice, Category c, int points, bool used,
                      BookingAction action = BookingAction::None) {
            QTest::newRow(name) << dice << c << points << used << action;
        };
        using C = Category;
        row("66621 sixes", {6, 6, 6, 2, 1}, C::Sixes, 18, true);
        row("66621 three alike", {6, 6, 6, 2, 1}, C::ThreeOfAKind, 21, true);
        row("66621 full house", {6, 6, 6, 2, 1}, C::FullHouse, 25, true);
        // A missed Four-Of-A-Kind costs nothing and leaves the row free for a later turn, unlike a
        // missed Full House on a pair or a missed Rolla below.
        row("66621 four alike fails, stays open", {6, 6, 6, 2, 1}, C::FourOfAKind, 0, false);
        row("44442 three alike", {4, 4, 4, 4, 2}, C::ThreeOfAKind, 18, true);
        row("44442 four alike", {4, 4, 4, 4, 2}, C::FourOfAKind, 18, true);
        // Three alike are enough for the 25 points: the other two dice, 4 and 2, need not form a
        // pair.
        row("44442 full house", {4, 4, 4, 4, 2}, C::FullHouse, 25, true);
        row("33322 full house", {3, 3, 3, 2, 2}, C::FullHouse, 25, true);
        row("55555 full house", {5, 5, 5, 5, 5}, C::FullHouse, 25, true);
        row("55555 four alike", {5, 5, 5, 5, 5}, C::FourOfAKind, 25, true);
        // A hand with a pair but no three alike uses the Full House row up for 0 points; 12346,
        // with no pair at all, leaves it open.
        row("11223 full house used up", {1, 1, 2, 2, 3}, C::FullHouse, 0, true);
        // The sum covers the odd die too: 2 + 1 + 1 + 1 + 1 = 6, not the 4 of the matching dice.
        row("21111 four alike sums every die", {2, 1, 1, 1, 1}, C::FourOfAKind, 6, true);
        row("12135 one pair full house used up", {1, 2, 1, 3, 5}, C::FullHouse, 0, true);
        row("12346 full house stays open", {1, 2, 3, 4, 6}, C::FullHouse, 0, false);
        row("12346 three alike stays open", {1, 2, 3, 4, 6}, C::ThreeOfAKind, 0, false);
        // Five alike add no points either; what sets them apart from a missed Rolla is the Flicker
        // action.
        row("55555 rolla", {5, 5, 5, 5, 5}, C::Rolla, 0, true, BookingAction::Flicker);
        row("55554 rolla used without flicker", {5, 5, 5, 5, 4}, C::Rolla, 0, true);
        // Together with the rows around it, this puts the odd die first, second, fourth and last,
        // so a check that skips one of those positions is caught.
        row("45555 rolla compares neighbours", {4, 5, 5, 5, 5}, C::Rolla, 0, true);
        row("53555 rolla with its second die apart", {5, 3, 5, 5, 5}, C::Rolla, 0, true);
        row("55535 rolla with its fourth die apart", {5, 5, 5, 3, 5}, C::Rolla, 0, true);
        row("12345 chance", {1, 2, 3, 4, 5}, C::Chance, 15, true);
        row("12345 ones", {1, 2, 3, 4, 5}, C::Ones, 1, true);
        // A number row is used up even when no die matches, so it differs from Three-Of-A-Kind,
        // which stays open on a miss.
        row("23456 ones used up for nothing", {2, 3, 4, 5, 6}, C::Ones, 0, true);
        row("22556 twos", {2, 2, 5, 5, 6}, C::Twos, 4, true);
        row("33312 threes", {3, 3, 3, 1, 2}, C::Threes, 9, true);
        row("44441 fours", {4, 4, 4, 4, 1}, C::Fours, 16, true);
        row("55123 fives", {5, 5, 1, 2, 3}, C::Fives, 10, true);
        // For the two bonus rows the booking only returns the action: the score and the flag stay
        // as they were.
        row("wak-a-die left to its round", {1, 2, 3, 4, 5}, C::WakADie, 0, false, BookingAction::WakADie);
        row("pop quiz left to its round", {1, 2, 3, 4, 5}, C::PopQuiz, 0, false, BookingAction::PopQuiz);
    }

    // The total starts at 100 so that the test sees points being added, not assigned: 66621 booked
    // as Sixes must give 118.
    void bookingAppliesTheCategorysRule()
    {
        QFETCH(QList<int>, dice);
        QFETCH(Category, category);
        QFETCH(int, points);
        QFETCH(bool, used);
        QFETCH(BookingAction, action);
        const Hand h = hand({dice[0], dice[1], dice[2], dice[3], dice[4]});
        TurnCounters counts;
        // Must come before the booking, which receives these counts along with the dice.
        countFaces(h, counts);
        PlayerRecord player;
        player.Score = 100;
        QCOMPARE(bookCategory(category, h, counts, player), action);
        QCOMPARE(int(player.Score), 100 + points);
        // Only the chosen flag may change.
        for (Category c : AllCategories)
            QCOMPARE(player.used(c), c == category && used ? True : False);
    }

    // The score card's preview reads the booking's own rule: for every hand and row of the table
    // above, it tells exactly what the booking does.
    void thePreviewAgreesWithTheBooking_data() { bookingAppliesTheCategorysRule_data(); }

    void thePreviewAgreesWithTheBooking()
    {
        QFETCH(QList<int>, dice);
        QFETCH(Category, category);
        QFETCH(int, points);
        QFETCH(bool, used);
        QFETCH(BookingAction, action);
        const Hand h = hand({dice[0], dice[1], dice[2], dice[3], dice[4]});
        PlayerRecord player;
        player.Score = 100;
        const BookingPreview preview = previewBooking(category, h, player);
        QCOMPARE(player.Score, std::int16_t(100)); // a preview books nothing
        // For bonus rows the shared table tells what bookCategory does at once, used = false,
        // while the preview already reports the row as used. They are therefore checked apart and
        // leave before the general comparisons.
        const bool bonus = action == BookingAction::WakADie || action == BookingAction::PopQuiz;
        QCOMPARE(preview.kind == BookingPreview::Kind::Bonus, bonus);
        if (bonus) {
            QVERIFY(preview.usesRow); // after the round
            return;
        }
        QCOMPARE(preview.points, points);
        QCOMPARE(preview.usesRow, used);
        // This holds in one direction only: Nothing means 0 points, but 0 points can also be of
        // kind Points, as with Rolla on 55555.
        if (preview.kind == BookingPreview::Kind::Nothing)
            QCOMPARE(points, 0);
    }

    // Kind tells a failed test from a passed one worth 0 points, which the points alone cannot
    // show.
    void thePreviewSaysNothingWhereTheRowsTestFails_data()
    {
        QTest::addColumn<QList<int>>("dice");
        QTest::addColumn<Category>("category");
        QTest::addColumn<BookingPreview::Kind>("kind");
        using C = Category;
        using K = BookingPreview::Kind;
        QTest::newRow("three alike missing") << QList<int>{1, 2, 3, 4, 6} << C::ThreeOfAKind << K::Nothing;
        QTest::newRow("four alike missing") << QList<int>{6, 6, 6, 2, 1} << C::FourOfAKind << K::Nothing;
        // Nothing does not say whether the row is lost: this hand uses Full House up, the next one
        // leaves it open, and both preview as Nothing.
        QTest::newRow("full house on a pair") << QList<int>{1, 1, 2, 2, 3} << C::FullHouse << K::Nothing;
        QTest::newRow("full house on nothing") << QList<int>{1, 2, 3, 4, 6} << C::FullHouse << K::Nothing;
        QTest::newRow("rolla not alike") << QList<int>{5, 5, 5, 5, 4} << C::Rolla << K::Nothing;
        QTest::newRow("rolla alike: 0 points") << QList<int>{5, 5, 5, 5, 5} << C::Rolla << K::Points;
        QTest::newRow("ones without a one: 0 points") << QList<int>{2, 3, 4, 5, 6} << C::Ones << K::Points;
        QTest::newRow("full house on three alike") << QList<int>{3, 3, 3, 1, 2} << C::FullHouse << K::Points;
        QTest::newRow("pop quiz") << QList<int>{1, 2, 3, 4, 5} << C::PopQuiz << K::Bonus;
    }

    void thePreviewSaysNothingWhereTheRowsTestFails()
    {
        QFETCH(QList<int>, dice);
        QFETCH(Category, category);
        QFETCH(BookingPreview::Kind, kind);
        QCOMPARE(previewBooking(category, hand({dice[0], dice[1], dice[2], dice[3], dice[4]}), PlayerRecord()).kind,
                 kind);
    }

    // Five sixes make 30, but 32760 + 30 passes the limit of 32767, so the preview must show the 7
    // points that still fit.
    void thePreviewCountsPointsAsTheTotalWouldTakeThem()
    {
        PlayerRecord player;
        player.Score = 32760;
        const BookingPreview preview = previewBooking(Category::Chance, hand({6, 6, 6, 6, 6}), player);
        QCOMPARE(preview.kind, BookingPreview::Kind::Points);
        QCOMPARE(preview.points, 7);
    }

    void theFinalStandingRanksByTotalAndPutsTheWinnerFirst_data()
    {
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<int>("numPlayers");
        QTest::addColumn<QList<int>>("order"); // player indexes, best first
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("95 and 123") << QList<int>{95, 123} << 2 << QList<int>{1, 0} << QList<int>{1, 2};
        QTest::newRow("150 and 150: the first in turn order wins")
            << QList<int>{150, 150} << 2 << QList<int>{0, 1} << QList<int>{1, 1};
        // Sorted, the totals are 30, 30, 10, 5. Players 1 and 2 keep their turn order and share
        // place 1, so player 0 comes third and player 3 fourth.
        QTest::newRow("ties share a place, the next place skips")
            << QList<int>{10, 30, 30, 5} << 4 << QList<int>{1, 2, 0, 3} << QList<int>{1, 1, 3, 4};
        QTest::newRow("the blank record after the last player takes no part")
            << QList<int>{10, 20, 99} << 2 << QList<int>{1, 0} << QList<int>{1, 2};
        QTest::newRow("a count past the records stops at them") << QList<int>{7} << 3 << QList<int>{0} << QList<int>{1};
        QTest::newRow("no players") << QList<int>{} << 0 << QList<int>{} << QList<int>{};
    }

    void theFinalStandingRanksByTotalAndPutsTheWinnerFirst()
    {
        QFETCH(QList<int>, totals);
        QFETCH(int, numPlayers);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, places);
        // Sized by the totals, not by numPlayers, so that a row can give more records than players
        // (three for two) or fewer (one for three).
        std::vector<PlayerRecord> players(std::size_t(totals.size()));
        for (qsizetype i = 0; i < totals.size(); ++i)
            players[std::size_t(i)].Score = std::int16_t(totals[i]);
        // Comparing whole lists also checks their length, so an extra or a missing line fails the
        // test.
        QList<int> gotOrder, gotPlaces;
        for (const StandingPlace &line : finalStanding(players, numPlayers)) {
            gotOrder << line.player;
            gotPlaces << line.place;
        }
        QCOMPARE(gotOrder, order);
        QCOMPARE(gotPlaces, places);
    }

    void cardsAreFullOnlyWhenEveryRowOfEveryPlayerIsUsed()
    {
        std::vector<PlayerRecord> players(3); // two players and the blank record after them
        // With no players there is no open row to find, yet the answer must still be no.
        QVERIFY(!allCardsFull(players, 0));
        for (std::size_t p = 0; p < 2; ++p)
            for (Category c : AllCategories)
                players[p].used(c) = True;
        QVERIFY(allCardsFull(players, 2)); // the blank record's open rows do not count
        QVERIFY(!allCardsFull(players, 3));
        players[1].ChanceUsed = 1; // anything but -1 is open
        QVERIFY(!allCardsFull(players, 2));
    }

    void faceCountsAreTakenAfreshFromTheDice()
    {
        TurnCounters counts;
        // A stale count that the dice below contradict: they show no one, so it must drop to 0 and
        // not stay at 9.
        counts.OnesCount = 9;
        counts.RollsLeft = 2;
        countFaces(hand({2, 2, 5, 5, 6}), counts);
        QCOMPARE(counts.OnesCount, std::int16_t(0));
        QCOMPARE(counts.TwosCount, std::int16_t(2));
        QCOMPARE(counts.FivesCount, std::int16_t(2));
        QCOMPARE(counts.SixesCount, std::int16_t(1));
        QCOMPARE(counts.RollsLeft, std::int16_t(2)); // the shakes are not the booking's business
    }

    void aTotalStopsAt32767InsteadOfWrapping()
    {
        PlayerRecord player;
        player.Score = 32760;
        const Hand h = hand({6, 6, 6, 6, 6});
        TurnCounters counts;
        countFaces(h, counts);
        bookCategory(Category::Chance, h, counts, player);
        // 32760 + 30 = 32790 does not fit 16 bits and would wrap to -32746.
        QCOMPARE(player.Score, std::int16_t(32767));
        // Adding to a total already at the limit must leave it there.
        addPoints(player.Score, 5);
        QCOMPARE(player.Score, std::int16_t(32767));
    }

    // The near misses differ from a known text in one respect each, so folding case, dropping
    // hyphens or trimming blanks in the lookup would fail a row.
    void categoryTextsMatchExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::newRow("exact") << "Three-Of-A-Kind" << true;
        QTest::newRow("case differs") << "three-of-a-kind" << false;
        QTest::newRow("no hyphens") << "Three Of A Kind" << false;
        QTest::newRow("trailing blank") << "Chance " << false;
        QTest::newRow("empty") << "" << false;
    }

    void categoryTextsMatchExactly()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        Category c;
        QCOMPARE(categoryFromText(text.toStdU16String(), c), known);
    }

    // The lengths lie well below, exactly at and just above the field's 100 characters; the 101st
    // is cut off.
    void namesArePaddedOrCutToTheirField_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("101") << 101 << 100;
    }

    void namesArePaddedOrCutToTheirField()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        PlayerRecord player;
        const std::u16string name(std::size_t(length), u'x');
        player.setName(name);
        QCOMPARE(int(player.Name.size()), 100);
        QCOMPARE(player.Name.substr(0, std::size_t(kept)), std::u16string(std::size_t(kept), u'x'));
        // From the end of the kept part on, only blanks may follow: for length 3, positions 3 to
        // 99. When all 100 are kept, the search starts at the end and finds nothing.
        QCOMPARE(player.Name.find_first_not_of(u' ', std::size_t(kept)), std::u16string::npos);
        QCOMPARE(int(player.trimmedName().size()), kept);
    }
};

// Creates no application object, so a test added here that needs one, for instance for a window,
// calls for a different main macro.
QTEST_APPLESS_MAIN(ScoringTest)
#include "tst_scoring.moc"

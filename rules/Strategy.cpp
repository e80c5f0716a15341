// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/Strategy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace rolla {

namespace {

constexpr int Faces = 6;
constexpr double NoValue = -std::numeric_limits<double>::infinity();

// Every held set of dice, as face counts: the multisets of 0 to 5 dice, 462 of them. Those of five
// dice are the 252 distinct hands. The dice's order on the table does not change a hand's worth,
// so the planner works on these and maps its answers back to the dice.
struct Keeps {
    static constexpr int Count = 462;
    std::array<std::array<std::int8_t, Faces>, Count> counts{};
    std::array<std::int8_t, Count> size{};
    // The held set with one more die showing face f + 1 (for fewer than five dice).
    std::array<std::array<std::int16_t, Faces>, Count> more{};
    // The held sets with one die fewer, one per distinct face held.
    std::array<std::array<std::int16_t, Faces>, Count> fewer{};
    std::array<std::int8_t, Count> fewerCount{};
    // Indices by size, smallest first: a set's larger sets come after it.
    std::array<std::int16_t, Count> bySize{};
    std::array<int, DiceCount + 2> sizeStart{};
    // A hand's chance from five fresh dice.
    std::array<double, Count> chance{};
    std::array<std::int16_t, 46656> indexOfCode{}; // counts read as a number in base 6

    // The booking rule of every row for every hand, taken once from `bookingRule`.
    std::array<std::array<std::int8_t, CategoryCount>, Count> points{};
    std::array<std::array<bool, CategoryCount>, Count> usesRow{};
    std::array<std::array<bool, CategoryCount>, Count> bonusRound{};

    static int code(const std::array<std::int8_t, Faces> &c)
    {
        int value = 0;
        for (int f = Faces - 1; f >= 0; --f)
            value = value * 6 + c[f];
        return value;
    }

    Keeps()
    {
        int n = 0;
        std::array<std::int8_t, Faces> c{};
        // Every count vector with a total of at most five, by total.
        for (int total = 0; total <= DiceCount; ++total) {
            sizeStart[total] = n;
            std::function<void(int, int)> fill = [&](int face, int left) {
                if (face == Faces - 1) {
                    c[face] = std::int8_t(left);
                    counts[n] = c;
                    size[n] = std::int8_t(total);
                    bySize[n] = std::int16_t(n);
                    indexOfCode[code(c)] = std::int16_t(n);
                    ++n;
                    return;
                }
                for (int k = left; k >= 0; --k) {
                    c[face] = std::int8_t(k);
                    fill(face + 1, left - k);
                }
            };
            fill(0, total);
        }
        sizeStart[DiceCount + 1] = n;

        const double fiveFresh = std::pow(6.0, DiceCount);
        for (int k = 0; k < Count; ++k) {
            fewerCount[k] = 0;
            for (int f = 0; f < Faces; ++f) {
                std::array<std::int8_t, Faces> other = counts[k];
                if (size[k] < DiceCount) {
                    ++other[f];
                    more[k][f] = indexOfCode[code(other)];
                    --other[f];
                }
                if (other[f] > 0) {
                    --other[f];
                    fewer[k][fewerCount[k]++] = indexOfCode[code(other)];
                }
            }
            if (size[k] == DiceCount) {
                // 5! / (c1! ... c6!) orders of the same faces.
                double orders = 120;
                for (int f = 0; f < Faces; ++f)
                    for (int i = 2; i <= counts[k][f]; ++i)
                        orders /= i;
                chance[k] = orders / fiveFresh;

                Hand dice;
                int die = 0;
                for (int f = 0; f < Faces; ++f)
                    for (int i = 0; i < counts[k][f]; ++i)
                        dice[die++].Value = std::int16_t(f + 1);
                TurnCounters faceCounts;
                countFaces(dice, faceCounts);
                for (Category row : AllCategories) {
                    const BookingRule rule = bookingRule(row, dice, faceCounts);
                    const int r = static_cast<int>(row);
                    const bool bonus = rule.action == BookingAction::WakADie || rule.action == BookingAction::PopQuiz;
                    points[k][r] = std::int8_t(rule.points);
                    // A bonus round's row is always used: the round marks it after it is played.
                    usesRow[k][r] = rule.usesRow || bonus;
                    bonusRound[k][r] = bonus;
                }
            }
        }
    }

    int indexOf(const std::array<std::int8_t, Faces> &c) const { return indexOfCode[code(c)]; }

    // The hand of these dice, or -1 when a die shows no face.
    int handOf(const Hand &dice) const
    {
        std::array<std::int8_t, Faces> c{};
        for (const DieRecord &die : dice) {
            if (die.Value < 1 || die.Value > Faces)
                return -1;
            ++c[die.Value - 1];
        }
        return indexOf(c);
    }

    // The held set of the dice flagged in `held` (bit i: die i).
    int keepOf(const Hand &dice, unsigned held) const
    {
        std::array<std::int8_t, Faces> c{};
        for (int i = 0; i < DiceCount; ++i)
            if (held & (1u << i))
                ++c[dice[i].Value - 1];
        return indexOf(c);
    }
};

const Keeps &keeps()
{
    static const Keeps tables;
    return tables;
}

double bonusOf(const BonusPoints &bonus, Category row)
{
    return row == Category::WakADie ? bonus.wakADie : bonus.popQuiz;
}

// A figure that follows the player's choices through a shake: the chance of ending the turn on a
// pass, or the turns still to come. `after` is its value for every hand booked as chosen.
struct Follow {
    const double *after;
    double *keep;
    double *hand;
};

// One shake of the dice not held: from the values of every held set of five (`after`, indexed by
// hand), the value of every held set (`keep`, the mean over the faces the free dice may show), and
// of every hand with the best held set of it chosen (`hand`). The followed figures take the same
// means and the same choices.
template <std::size_t Followed>
void shake(const Keeps &t, const double *after, double *keep, double *hand,
           const std::array<Follow, Followed> &follow = {})
{
    for (int i = t.sizeStart[DiceCount]; i < t.sizeStart[DiceCount + 1]; ++i) {
        keep[i] = after[i];
        for (const Follow &f : follow)
            f.keep[i] = f.after[i];
    }
    for (int size = DiceCount - 1; size >= 0; --size) {
        for (int k = t.sizeStart[size]; k < t.sizeStart[size + 1]; ++k) {
            const auto &more = t.more[k];
            keep[k] = (keep[more[0]] + keep[more[1]] + keep[more[2]] + keep[more[3]] + keep[more[4]] + keep[more[5]])
                / Faces;
            for (const Follow &f : follow)
                f.keep[k] = (f.keep[more[0]] + f.keep[more[1]] + f.keep[more[2]] + f.keep[more[3]] + f.keep[more[4]]
                             + f.keep[more[5]])
                    / Faces;
        }
    }
    // The best held set within each set: itself, or the best within one die fewer. `hand` is
    // worked out for every set; the hands are its entries of five.
    for (int k = 0; k < Keeps::Count; ++k) {
        double best = keep[k];
        int from = k;
        for (int j = 0; j < t.fewerCount[k]; ++j) {
            const int f = t.fewer[k][j];
            if (hand[f] > best) {
                best = hand[f];
                from = f;
            }
        }
        hand[k] = best;
        for (const Follow &f : follow)
            f.hand[k] = from == k ? f.keep[k] : f.hand[from];
    }
}

} // namespace

RowSet openRows(const PlayerRecord &player)
{
    RowSet open = 0;
    for (Category c : AllCategories)
        if (player.used(c) != True)
            open |= rowBit(c);
    return open;
}

std::optional<RowSet> rowsFromNames(std::string_view names)
{
    RowSet rows = 0;
    while (true) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        std::optional<Category> found;
        for (Category c : AllCategories)
            if (categoryText(c) == name)
                found = c;
        if (!found || (rows & rowBit(*found)))
            return std::nullopt;
        rows |= rowBit(*found);
        if (comma == std::string_view::npos)
            return rows;
        names.remove_prefix(comma + 1);
    }
}

// The table, from the fewest open rows up: a set's value needs only the sets with a row fewer,
// and, where its bookings may leave every row open, itself. That value is a fixed point: with the
// value v of passing, the set is worth f(v), the mean over the first shake of the best play less
// the turn's cost. f is a maximum of lines in v (one per way of playing the turn), so it is convex,
// and its slope is the chance of ending the turn on a pass, below 1 (three alike can always come).
// Newton's step from v = 0 solves the line of the play that is best at v; from below, on a convex
// f, it never passes the fixed point, and since f has finitely many lines it lands on it exactly
// after a few steps. The turns still to come follow the same choices.
Strategy::Strategy(BonusPoints bonus, double turnCost, Passing passing, RowSet within)
    : bonus_(bonus),
      passing_(passing),
      turnCost_(turnCost),
      within_(RowSet(within & AllRows)),
      value_(RowSetCount, 0.0),
      turns_(RowSetCount, 0.0)
{
    const Keeps &t = keeps();
    constexpr int N = Keeps::Count;
    std::array<double, N> booked{}, keep{}, handOne{}, handTwo{};
    std::array<double, N> passBooked{}, passKeep{}, passOne{}, passTwo{};
    std::array<double, N> turnsBooked{}, turnsKeep{}, turnsOne{}, turnsTwo{};
    const std::array<Follow, 2> followOne = {{{passBooked.data(), passKeep.data(), passOne.data()},
                                              {turnsBooked.data(), turnsKeep.data(), turnsOne.data()}}};
    const std::array<Follow, 2> followTwo = {
        {{passOne.data(), passKeep.data(), passTwo.data()}, {turnsOne.data(), turnsKeep.data(), turnsTwo.data()}}};
    const int handsBegin = t.sizeStart[DiceCount];
    const int handsEnd = t.sizeStart[DiceCount + 1];

    // Each row's points for every hand, none where the hand leaves the row open; and for every
    // hand the rows it leaves open.
    std::array<std::array<double, N>, CategoryCount> rowPoints{};
    std::array<int, N> staysOpen{};
    for (int r = 0; r < CategoryCount; ++r) {
        for (int h = handsBegin; h < handsEnd; ++h) {
            if (!t.usesRow[h][r])
                staysOpen[h] |= 1 << r;
            rowPoints[std::size_t(r)][h] = !t.usesRow[h][r] ? NoValue
                : t.bonusRound[h][r]                        ? bonusOf(bonus, Category(r))
                                                            : double(t.points[h][r]);
        }
    }
    std::array<double, N> taking{}, turnsTaking{};

    // The sets within `within_`, each after the sets it holds.
    for (int open = within_ & -within_; open != 0; open = (open - within_) & within_) {
        // The open rows with what is left after booking each.
        std::array<int, CategoryCount> rows{};
        std::array<double, CategoryCount> after{}, turnsAfter{};
        int rowCount = 0;
        for (int r = 0; r < CategoryCount; ++r) {
            if (open & (1 << r)) {
                rows[rowCount] = r;
                after[rowCount] = value_[open & ~(1 << r)];
                turnsAfter[rowCount] = turns_[open & ~(1 << r)];
                ++rowCount;
            }
        }

        // The best booking of each hand that uses a row, row by row over the hands.
        for (int h = handsBegin; h < handsEnd; ++h) {
            taking[h] = NoValue;
            turnsTaking[h] = 0;
        }
        for (int i = 0; i < rowCount; ++i) {
            const double *points = rowPoints[std::size_t(rows[i])].data();
            for (int h = handsBegin; h < handsEnd; ++h) {
                const double value = points[h] + after[i];
                if (value > taking[h]) {
                    taking[h] = value;
                    turnsTaking[h] = turnsAfter[i];
                }
            }
        }
        bool mayPass = false;
        for (int h = handsBegin; h < handsEnd; ++h)
            mayPass = mayPass || (staysOpen[h] & open);
        // With `pass` the value of a turn that passes: a hand passes where every open row may
        // stay open, or where the player may pass at will and it pays.
        auto book = [&](double pass) {
            for (int h = handsBegin; h < handsEnd; ++h) {
                const bool passes = (staysOpen[h] & open) && (taking[h] == NoValue || passing_ == Passing::Free)
                    && pass > taking[h];
                booked[h] = passes ? pass : taking[h];
                passBooked[h] = passes ? 1.0 : 0.0;
                turnsBooked[h] = passes ? 0.0 : turnsTaking[h];
            }
        };
        // The set's value with this booking, the chance of a pass and the turns after this one
        // without the passes'.
        double passChance = 0, turnsLeft = 0;
        auto turnValue = [&] {
            shake(t, booked.data(), keep.data(), handOne.data(), followOne);
            shake(t, handOne.data(), keep.data(), handTwo.data(), followTwo);
            double value = 0;
            passChance = 0;
            turnsLeft = 0;
            for (int h = handsBegin; h < handsEnd; ++h) {
                value += t.chance[h] * handTwo[h];
                passChance += t.chance[h] * passTwo[h];
                turnsLeft += t.chance[h] * turnsTwo[h];
            }
            return value - turnCost_;
        };

        book(0);
        if (!mayPass) {
            // No pass: only the turns follow the choices.
            shake(t, booked.data(), keep.data(), handOne.data(),
                  std::array<Follow, 1>{{{turnsBooked.data(), turnsKeep.data(), turnsOne.data()}}});
            shake(t, handOne.data(), keep.data(), handTwo.data(),
                  std::array<Follow, 1>{{{turnsOne.data(), turnsKeep.data(), turnsTwo.data()}}});
            double value = 0;
            turnsLeft = 0;
            for (int h = handsBegin; h < handsEnd; ++h) {
                value += t.chance[h] * handTwo[h];
                turnsLeft += t.chance[h] * turnsTwo[h];
            }
            value_[open] = value - turnCost_;
            turns_[open] = 1 + turnsLeft;
            continue;
        }
        double v = 0;
        for (int step = 0; step < 100; ++step) {
            const double f = turnValue();
            const double next = (f - passChance * v) / (1 - passChance);
            const bool settled = std::abs(next - v) <= 1e-12 * std::max(1.0, std::abs(next));
            v = next;
            if (settled)
                break;
            book(v);
        }
        value_[open] = v;
        turns_[open] = (1 + turnsLeft) / (1 - passChance);
    }
}

TurnPlan Strategy::planTurn(RowSet open) const { return TurnPlan(*this, open); }

TurnPlan::TurnPlan(const Strategy &strategy, RowSet open, Valuation valuation)
    : strategy_(strategy), open_(RowSet(open & AllRows)), valuation_(valuation)
{
    const std::size_t n = Keeps::Count;
    for (std::vector<double> *figures : {&booked_, &keepOne_, &handOne_, &keepTwo_, &handTwo_, &turnsBooked_,
                                         &turnsKeepOne_, &turnsOne_, &turnsKeepTwo_, &turnsTwo_})
        figures->assign(n, 0.0);
    for (Category row : AllCategories)
        worth_[std::size_t(row)] = strategy.expected(rowBit(row));
    // A turn that passes leaves the same rows open: worth the same again to the best play. A plan
    // of this turn alone counts a failed try as a row given up, the cheapest that can fail.
    if (valuation == Valuation::Exact) {
        passValue_ = strategy.value(open_);
    } else {
        passValue_ = 0;
        bool first = true;
        for (Category row : {Category::ThreeOfAKind, Category::FourOfAKind, Category::FullHouse}) {
            if (open_ & rowBit(row)) {
                passValue_ = first ? -worth_[std::size_t(row)] : std::max(passValue_, -worth_[std::size_t(row)]);
                first = false;
            }
        }
    }
    valueHands();
}

double TurnPlan::weigh(Category row, double points, double &turnsLeft) const
{
    const RowSet rest = RowSet(open_ & ~rowBit(row));
    turnsLeft = strategy_.turns(rest);
    return valuation_ == Valuation::Exact ? points + strategy_.value(rest) : points - worth_[std::size_t(row)];
}

void TurnPlan::valueHands()
{
    const Keeps &t = keeps();
    for (int h = t.sizeStart[DiceCount]; h < t.sizeStart[DiceCount + 1]; ++h) {
        double best = NoValue;
        double turnsLeft = 0;
        bool canPass = false;
        for (Category row : AllCategories) {
            const int r = static_cast<int>(row);
            if (!(open_ & rowBit(row)))
                continue;
            if (!t.usesRow[h][r]) {
                canPass = true;
                continue;
            }
            const double points = t.bonusRound[h][r] ? bonusOf(strategy_.bonus(), row) : t.points[h][r];
            double turns = 0;
            const double value = weigh(row, points, turns);
            if (value > best) {
                best = value;
                turnsLeft = turns;
            }
        }
        if (canPass && (best == NoValue || passesAtWill()) && passValue_ > best) {
            best = passValue_;
            turnsLeft = strategy_.turns(open_);
        }
        booked_[std::size_t(h)] = best == NoValue ? 0.0 : best;
        turnsBooked_[std::size_t(h)] = turnsLeft;
    }
    shake(t, booked_.data(), keepOne_.data(), handOne_.data(),
          std::array<Follow, 1>{{{turnsBooked_.data(), turnsKeepOne_.data(), turnsOne_.data()}}});
    shake(t, handOne_.data(), keepTwo_.data(), handTwo_.data(),
          std::array<Follow, 1>{{{turnsOne_.data(), turnsKeepTwo_.data(), turnsTwo_.data()}}});
}

bool TurnPlan::passesAtWill() const
{
    // A plan of this turn alone books the hand in front of it, as a person does.
    return strategy_.passing() == Passing::Free && valuation_ == Valuation::Exact;
}

double TurnPlan::points(double value, double turnsLeft) const
{
    // The planner weighs points less the cost of the turns to come; the points are those added back.
    return valuation_ == Valuation::Exact ? value + strategy_.turnCost() * turnsLeft : value;
}

double TurnPlan::expected(const Hand &dice, int shakesLeft) const
{
    const Keeps &t = keeps();
    const int hand = t.handOf(dice);
    if (shakesLeft >= ShakesPerTurn || hand < 0) {
        double value = 0, turnsLeft = 0;
        for (int h = t.sizeStart[DiceCount]; h < t.sizeStart[DiceCount + 1]; ++h) {
            value += t.chance[h] * handTwo_[std::size_t(h)];
            turnsLeft += t.chance[h] * turnsTwo_[std::size_t(h)];
        }
        return points(value, turnsLeft);
    }
    const std::size_t i = std::size_t(hand);
    if (shakesLeft <= 0)
        return points(booked_[i], turnsBooked_[i]);
    return shakesLeft == 1 ? points(handOne_[i], turnsOne_[i]) : points(handTwo_[i], turnsTwo_[i]);
}

std::vector<HoldAdvice> TurnPlan::holds(const Hand &dice, int shakesLeft) const
{
    const Keeps &t = keeps();
    std::vector<HoldAdvice> found;
    if (t.handOf(dice) < 0 || shakesLeft < 1 || shakesLeft >= ShakesPerTurn)
        return found;
    const std::vector<double> &keep = shakesLeft == 1 ? keepOne_ : keepTwo_;
    const std::vector<double> &turnsKeep = shakesLeft == 1 ? turnsKeepOne_ : turnsKeepTwo_;
    std::vector<int> seen;
    // The smallest subset of positions for a set of faces holds the leftmost of equal dice.
    for (unsigned held = 0; held < (1u << DiceCount); ++held) {
        const int k = t.keepOf(dice, held);
        if (std::find(seen.begin(), seen.end(), k) != seen.end())
            continue;
        seen.push_back(k);
        HoldAdvice advice;
        for (int i = 0; i < DiceCount; ++i)
            advice.hold[std::size_t(i)] = (held & (1u << i)) != 0;
        advice.bookNow = held == (1u << DiceCount) - 1;
        advice.weight = keep[std::size_t(k)];
        advice.expected = points(advice.weight, turnsKeep[std::size_t(k)]);
        found.push_back(advice);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const HoldAdvice &a, const HoldAdvice &b) { return a.weight > b.weight; });
    return found;
}

HoldAdvice TurnPlan::bestHold(const Hand &dice, int shakesLeft) const
{
    const std::vector<HoldAdvice> all = holds(dice, shakesLeft);
    return all.empty() ? HoldAdvice{} : all.front();
}

std::vector<BookingAdvice> TurnPlan::bookings(const Hand &dice) const
{
    // The dice as they are, by the booking rule itself.
    TurnCounters counts;
    countFaces(dice, counts);
    std::vector<BookingAdvice> taking, passing;
    for (Category row : AllCategories) {
        if (!(open_ & rowBit(row)))
            continue;
        const BookingRule rule = bookingRule(row, dice, counts);
        const bool bonus = rule.action == BookingAction::WakADie || rule.action == BookingAction::PopQuiz;
        BookingAdvice advice;
        advice.row = row;
        advice.usesRow = rule.usesRow || bonus;
        const double points = bonus ? bonusOf(strategy_.bonus(), row) : rule.points;
        advice.points = bonus ? int(std::lround(points)) : rule.points;
        double turnsLeft = 0;
        if (advice.usesRow) {
            advice.weight = weigh(row, points, turnsLeft);
        } else {
            advice.weight = rule.points + passValue_;
            turnsLeft = strategy_.turns(open_);
        }
        advice.expected = this->points(advice.weight, turnsLeft);
        (advice.usesRow ? taking : passing).push_back(advice);
    }
    if (taking.empty() || passesAtWill())
        taking.insert(taking.end(), passing.begin(), passing.end());
    std::stable_sort(taking.begin(), taking.end(),
                     [](const BookingAdvice &a, const BookingAdvice &b) { return a.weight > b.weight; });
    return taking;
}

BookingAdvice TurnPlan::bestBooking(const Hand &dice) const
{
    const std::vector<BookingAdvice> all = bookings(dice);
    return all.empty() ? BookingAdvice{} : all.front();
}

// ---------------------------------------------------------------------------------------------
// Levels

const std::array<LevelInfo, 4> Levels = {{
    {Level::Best, "best", "the best play: holds and books for the most points over the game"},
    {Level::Steady, "steady", "holds like the best play, but now and then books a row that is a point or two worse"},
    {Level::Casual, "casual",
     "plans each turn for itself: books a row when the hand beats what the row usually brings"},
    {Level::Beginner, "beginner", "holds the face it has most of and books whatever scores most now"},
}};

std::optional<Level> levelFromName(std::string_view name)
{
    for (const LevelInfo &info : Levels)
        if (info.name == name)
            return info.level;
    return std::nullopt;
}

namespace {
// How far apart, in points, two choices must be for a level to pick the better about three times in
// four: a person weighs choices roughly, and mixes up close ones more often than far ones.
constexpr double SteadySlip = 2.0;
constexpr double CasualSlip = 2.0;

// One of the choices, each drawn with a weight falling off with how far it is behind the best.
template <typename T>
const T &pickRoughly(const std::vector<T> &choices, double slip, const Uniform &draw)
{
    const double best = choices.front().weight;
    double total = 0;
    std::vector<double> weights;
    weights.reserve(choices.size());
    for (const T &choice : choices) {
        weights.push_back(std::exp((choice.weight - best) / slip));
        total += weights.back();
    }
    double r = draw() * total;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        r -= weights[i];
        if (r < 0)
            return choices[i];
    }
    return choices.back();
}
} // namespace

LevelPlayer::LevelPlayer(const Strategy &strategy, Level level) : strategy_(strategy), level_(level) {}

double LevelPlayer::bonusPoints(Category row) const { return bonusOf(strategy_.bonus(), row); }

void LevelPlayer::startTurn(RowSet open)
{
    switch (level_) {
    case Level::Best:
    case Level::Steady: plan_.emplace(strategy_, open, Valuation::Exact); break;
    case Level::Casual: plan_.emplace(strategy_, open, Valuation::ThisTurn); break;
    case Level::Beginner:
        // Needs no plan, only the open rows.
        plan_.emplace(strategy_, open, Valuation::ThisTurn);
        break;
    }
}

std::array<bool, DiceCount> LevelPlayer::chooseHold(const Hand &dice, int shakesLeft, const Uniform &draw)
{
    if (!plan_)
        startTurn(AllRows);
    if (level_ == Level::Beginner) {
        TurnCounters counts;
        countFaces(dice, counts);
        int face = 6;
        for (int f = 6; f >= 1; --f)
            if (counts.count(f) > counts.count(face))
                face = f;
        std::array<bool, DiceCount> hold{};
        for (int i = 0; i < DiceCount; ++i)
            hold[std::size_t(i)] = dice[std::size_t(i)].Value == face;
        return hold;
    }
    const std::vector<HoldAdvice> choices = plan_->holds(dice, shakesLeft);
    if (choices.empty())
        return {};
    // The steady level holds as the best play does; its slips are in the rows it books.
    if (level_ != Level::Casual)
        return choices.front().hold;
    return pickRoughly(choices, CasualSlip, draw).hold;
}

Category LevelPlayer::chooseRow(const Hand &dice, const Uniform &draw)
{
    if (!plan_)
        startTurn(AllRows);
    std::vector<BookingAdvice> choices = plan_->bookings(dice);
    if (choices.empty())
        return Category::Chance;
    switch (level_) {
    case Level::Best: return choices.front().row;
    case Level::Steady:
    case Level::Casual:
        // Slips among the rows that take the hand; a pass only when it is plainly best.
        if (!choices.front().usesRow)
            return choices.front().row;
        choices.erase(std::remove_if(choices.begin(), choices.end(), [](const BookingAdvice &c) { return !c.usesRow; }),
                      choices.end());
        return pickRoughly(choices, level_ == Level::Steady ? SteadySlip : CasualSlip, draw).row;
    case Level::Beginner: break;
    }
    // The most points now; of equal points, the row that usually brings least.
    const auto worth = [&](Category row) { return strategy_.expected(rowBit(row)); };
    const auto better = [&](const BookingAdvice &a, const BookingAdvice &b) {
        if (a.usesRow != b.usesRow)
            return a.usesRow;
        if (a.points != b.points)
            return a.points > b.points;
        return worth(a.row) < worth(b.row);
    };
    return std::min_element(choices.begin(), choices.end(), better)->row;
}

GameFigures playGames(LevelPlayer &player, RowSet rows, int games, const Uniform &draw)
{
    // A game that would go on past this many turns is cut short; no planner here comes near it.
    constexpr int TurnLimit = 1000000;
    GameFigures figures;
    figures.games = games;
    double sum = 0, sumOfSquares = 0, turnSum = 0;
    const auto face = [&] { return std::int16_t(1 + std::min(5, int(6 * draw()))); };
    for (int game = 0; game < games; ++game) {
        RowSet open = rows & AllRows;
        double score = 0;
        int turns = 0;
        while (open && turns < TurnLimit) {
            ++turns;
            player.startTurn(open);
            Hand dice;
            for (DieRecord &die : dice)
                die.Value = face();
            for (int shakesLeft = ShakesPerTurn - 1; shakesLeft > 0; --shakesLeft) {
                const std::array<bool, DiceCount> hold = player.chooseHold(dice, shakesLeft, draw);
                if (std::all_of(hold.begin(), hold.end(), [](bool h) { return h; }))
                    break;
                for (int i = 0; i < DiceCount; ++i)
                    if (!hold[std::size_t(i)])
                        dice[std::size_t(i)].Value = face();
            }
            const Category row = player.chooseRow(dice, draw);
            if (!(open & rowBit(row)))
                break; // not a row of this player's: no game to go on with
            TurnCounters counts;
            countFaces(dice, counts);
            const BookingRule rule = bookingRule(row, dice, counts);
            if (rule.action == BookingAction::WakADie || rule.action == BookingAction::PopQuiz) {
                score += player.bonusPoints(row);
                open &= RowSet(~rowBit(row));
            } else {
                score += rule.points;
                if (rule.usesRow)
                    open &= RowSet(~rowBit(row));
            }
        }
        sum += score;
        sumOfSquares += score * score;
        turnSum += turns;
        figures.longestGame = std::max(figures.longestGame, turns);
    }
    if (games > 0) {
        figures.mean = sum / games;
        figures.meanTurns = turnSum / games;
        const double variance = games > 1 ? (sumOfSquares - sum * figures.mean) / (games - 1) : 0.0;
        figures.standardError = std::sqrt(std::max(0.0, variance) / games);
    }
    return figures;
}

} // namespace rolla

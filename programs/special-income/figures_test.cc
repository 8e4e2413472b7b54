/*
 * Checks the statement's arithmetic on small hand-made figures, without files or a running
 * program. Period figures are filled from history, unposted lines are added through buckets in the
 * journal tests, and the results are compared with sums that can be followed by hand. The journal
 * tests share one calendar with P at 4, in which slots 1 to 12 are the months of 1987 and 13 to 16
 * are January to April 1988.
 */
#include "programs/special-income/figures.h"

#include <gtest/gtest.h>

#include <optional>

namespace gl::specialincome {
namespace {

files::SpecialColumn column(int first, int last, char source) {
  return {"Heading", first, last, source};
}

files::HistoryRecord history(std::array<double, 13> periods) {
  files::HistoryRecord h;
  h.period = periods;
  return h;
}

TEST(PeriodFigures, RangesOfPeriodsOneToTwelve) {
  PeriodFigures f;
  // The 13th figure is 1000 so that using it would show: the full range would give 1078 instead of
  // 78.
  f.take(thisYear, history({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1000}));
  f.take(budget, history({100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.range(thisYear, 3, 3), 3);
  EXPECT_EQ(f.range(thisYear, 1, 12), 78);
  EXPECT_EQ(f.range(thisYear, 0, 13), 78);  // periods 0 and 13 add nothing
  EXPECT_EQ(f.range(thisYear, 5, 4), 0);    // first above last
  EXPECT_EQ(f.range(lastYear, 1, 12), 0);   // a source not read
  // The last two columns sum to 0 for different reasons, one having its first period above its
  // last and the other lying past period 12; with a group they show the group amount alone.
  const Columns columns{column(3, 3, 'C'), column(1, 2, 'B'), column(4, 3, 'C'),
                        column(13, 13, 'C')};
  EXPECT_EQ(columnValues(columns, f), (ColumnValues{3, 300, 0, 0}));
  const double group[] = {10, 20, 30, 40};
  EXPECT_EQ(columnValues(columns, f, group), (ColumnValues{13, 320, 30, 40}));
  EXPECT_EQ(usedSources(columns), (std::array<bool, 3>{true, false, true}));
}

// Fiscal year end 12/31/88, company period 4, prior-period journal PP.
JournalPeriods april88() {
  // The year end is written month first, while the journal dates below put the year first.
  return {buildPeriodEnds("123188"), 4, "PP"};
}

TEST(UnpostedBuckets, EachLineToTheSourceAndPeriodItBelongsTo) {
  // UnpostedBuckets keeps a reference to the periods, so they must outlive every set of buckets
  // made here.
  const JournalPeriods periods = april88();
  const struct {
    const char* journal;
    const char* date;
    std::optional<std::pair<int, int>> to;  // source and period; nothing: nowhere
  } cases[] = {
      {"GJ", "880415", {{thisYear, 4}}},
      {"GJ", "880215", {{thisYear, 4}}},  // an ordinary line counts in the current period
      {"GJ", "880505", {{thisYear, 4}}},  // after the period: the current period still
      {"PP", "880215", {{thisYear, 2}}},  // a prior-period adjustment in its own period
      {"PP", "880415", {{thisYear, 4}}},
      {"PP", "871015", std::nullopt},  // dated last year: nowhere
      {"PP", "880505", std::nullopt},  // no period: slot 4, last year's
      {"PY", "871015", {{lastYear, 10}}},
      {"PY", "871231", {{lastYear, 12}}},
      {"PY", "880105", std::nullopt},     // dated this year: nowhere
      {"PY", "860105", {{lastYear, 4}}},  // before the table: slot 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.journal) + " " + c.date);
    UnpostedBuckets buckets(periods);
    buckets.add(c.journal, c.date, 12.5);
    PeriodFigures f;
    buckets.addTo(f);
    for (int s : {thisYear, lastYear})
      for (int p = 1; p <= 12; ++p) {
        // Both sources are checked in all twelve periods, so an amount that also landed in a wrong
        // place would fail the case.
        const bool there = c.to && c.to->first == s && c.to->second == p;
        EXPECT_EQ(f.at(s, p), there ? 12.5 : 0) << "source " << s << " period " << p;
      }
  }
}

TEST(UnpostedBuckets, AddToTheHistoryFigures) {
  const JournalPeriods periods = april88();
  PeriodFigures f;
  f.take(thisYear, history({100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  UnpostedBuckets buckets(periods);
  buckets.add("GJ", "880410", 40);
  buckets.add("GJ", "880420", -15);
  // Dated in March, slot 15, this adjustment raises period 3 from 100 to 107, while the two
  // ordinary lines net 25 in period 4.
  buckets.add("PP", "880310", 7);
  buckets.addTo(f);
  EXPECT_EQ(f.at(thisYear, 3), 107);
  EXPECT_EQ(f.at(thisYear, 4), 25);
  EXPECT_EQ(journalPeriod(0), 1);
  EXPECT_EQ(journalPeriod(13), 12);
  EXPECT_EQ(journalPeriod(7), 7);
}

TEST(InventoryGroups, OpeningInventoryTakesThePeriodsAfterEachColumnUpToTheCurrent) {
  const Columns columns{column(1, 2, 'C'), column(3, 4, 'C'), column(1, 1, 'L')};
  PeriodFigures f;
  f.take(thisYear, history({10, 20, 30, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  f.take(lastYear, history({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
  InventoryGroups groups;
  EXPECT_EQ(groups.find("13000000"), nullptr);
  ColumnValues& opened = groups.open("13000000", true, columns, f, 4, 1000);
  // Column 1 adds periods 3 and 4 to the base: 1000 + 30 + 40. Column 2 ends at P and gets the
  // base alone. Column 3 adds last year's 2 + 3 + 4; the 5 after them lies beyond P.
  EXPECT_EQ(opened, (ColumnValues{1070, 1000, 1009}));
  EXPECT_EQ(groups.find("13000000"), &opened);
  // A group a closing-inventory line opens has the base alone.
  EXPECT_EQ(groups.open("13100000", false, columns, f, 4, 250), (ColumnValues{250, 250, 250}));
  groups.clear();
  EXPECT_EQ(groups.find("13000000"), nullptr);
}

TEST(PercentAndZeroLines, BasesAndTheLinesLeftOut) {
  EXPECT_EQ(percentRatio(50, 200), 0.25);
  EXPECT_EQ(percentRatio(50, 0.001), 1);  // no base: 100 %
  EXPECT_EQ(percentRatio(-50, -0.0005), 1);
  // A value of exactly 0.001 still counts as zero; 0.002 does not.
  const double zeros[] = {0.001, -0.0009};
  const double some[] = {0, 0.002};
  EXPECT_TRUE(lineLeftOut(0, true, some));  // statement code 0 never prints
  EXPECT_TRUE(lineLeftOut(1, false, zeros));
  EXPECT_FALSE(lineLeftOut(1, true, zeros));
  EXPECT_FALSE(lineLeftOut(1, false, some));
  EXPECT_TRUE(lineLeftOut(1, false, {}));
}

}  // namespace
}  // namespace gl::specialincome

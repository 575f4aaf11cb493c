// Stored queries rebuilt from their MSysQueries rows: the SQL text, the join columns and the
// output columns, over hand-made rows and over random rows that must never crash the reader.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/data/access_query_columns.hpp"
#include "platform/data/access_query_sql.hpp"
#include "platform/data/access_types.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data::access {
namespace {

// identifierPath gives the parts of a one- or two-part name, dropping brackets and trimming spaces
// around the dot, so " T . col " gives T and col. It returns nullopt for three parts, a call, an
// unclosed bracket, a trailing dot, empty text, an operator, or text glued after a bracket.
TEST(AccessQuerySql, IdentifierPathsSplitOnlyPlainColumnReferences) {
  struct Case {
    std::u16string expression;
    std::optional<std::vector<std::u16string>> parts;
  } cases[] = {
      {u"col", std::vector<std::u16string>{u"col"}},
      {u"T.col", std::vector<std::u16string>{u"T", u"col"}},
      {u" T . col ", std::vector<std::u16string>{u"T", u"col"}},
      {u"[Order Details].[Unit Price]", std::vector<std::u16string>{u"Order Details", u"Unit Price"}},
      {u"T.*", std::vector<std::u16string>{u"T", u"*"}},
      {u"a.b.c", std::nullopt},
      {u"Sum(x)", std::nullopt},
      {u"[unclosed", std::nullopt},
      {u"T.", std::nullopt},
      {u"", std::nullopt},
      {u"a + b", std::nullopt},
      {u"[T]x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identifierPath(c.expression), c.parts) << toUtf8(c.expression);
  }
}

// Only a plain select without parameters is a view; a kind the reader does not know is none.
TEST(AccessQuerySql, CatalogueFlagsGiveTheKindAndOnlyPlainSelectsAreViews) {
  struct Case {
    std::int32_t flags;
    bool hasParameters;
    QueryKind kind;
    bool view;
  } cases[] = {
      {0x00, false, QueryKind::Select, true},  {0x08, false, QueryKind::Select, true},
      {0x00, true, QueryKind::Select, false},  {0x18, false, QueryKind::Crosstab, false},
      {0x80, false, QueryKind::Union, false},  {0x70, false, QueryKind::PassThrough, false},
      {0x90, false, QueryKind::Unknown, false}, {0xF3, false, QueryKind::Unknown, false},
  };
  for (const Case& c : cases) {
    // QueryInfo is built in member order: name, kind, parameter flag. isView uses both kind and
    // flag, as the 0x00 case with parameters shows.
    const QueryInfo info{u"Q", queryKindOf(c.flags), c.hasParameters};
    EXPECT_EQ(info.kind, c.kind) << c.flags;
    EXPECT_EQ(info.isView(), c.view) << c.flags;
  }
}

// Builds a catalogue row as attribute, name1, name2, expression, flag. The trailing fields default
// to empty text and zero, so a case names only what its clause needs.
QueryRow row(std::int32_t attribute, std::u16string name1, std::u16string name2 = {},
             std::u16string expression = {}, std::int32_t flag = 0) {
  return {attribute, std::move(name1), std::move(name2), std::move(expression), flag};
}

// Each case is a list of rows and the exact SQL expected back. In the first case, the attribute-3
// row with "10" and flag 0x30 gives TOP 10 PERCENT. The attribute-5 row with alias od gives FROM
// [Order Details] AS od, bracketed because of the space, and the attribute-11 row named D sorts
// DESC.
TEST(AccessQuerySql, RowsBecomeTheSqlAccessShows) {
  struct Case {
    const char* what;
    QueryKind kind;
    bool hasParameters;
    std::vector<QueryRow> rows;
    std::u16string sql;
  } cases[] = {
      {"aliases, top percent, descending order",
       QueryKind::Select,
       false,
       {row(3, u"10", {}, {}, 0x30), row(5, u"Order Details", u"od"),
        row(6, u"Total", {}, u"od.Qty*2"), row(11, u"D", {}, u"od.Qty")},
       u"SELECT TOP 10 PERCENT od.Qty*2 AS Total\r\nFROM [Order Details] AS od\r\n"
       u"ORDER BY od.Qty DESC;"},
      {"a parameter",
       QueryKind::Select,
       true,
       {row(2, u"Since", {}, {}, 8), row(5, u"T"), row(6, {}, {}, u"T.a"),
        row(8, {}, {}, u"T.d>[Since]")},
       u"PARAMETERS Since DateTime;\r\nSELECT T.a\r\nFROM T\r\nWHERE T.d>[Since];"},
      {"one inner join, grouped",
       QueryKind::Select,
       false,
       {row(5, u"A"), row(5, u"B"), row(6, {}, {}, u"A.k"), row(6, u"n", {}, u"Count(B.x)"),
        row(7, u"A", u"B", u"A.k = B.k", 1), row(9, {}, {}, u"A.k")},
       u"SELECT A.k, Count(B.x) AS n\r\nFROM A INNER JOIN B ON A.k = B.k\r\nGROUP BY A.k;"},
      {"a delete with a star",
       QueryKind::Delete,
       false,
       {row(3, {}, {}, {}, 0x01), row(5, u"T"), row(8, {}, {}, u"T.a=1")},
       u"DELETE *\r\nFROM T\r\nWHERE T.a=1;"},
  };
  for (const Case& c : cases) {
    const ParsedQuery q = parseQuery(c.kind, c.rows);
    EXPECT_EQ(q.sql, c.sql) << c.what << ": " << toUtf8(q.sql);
    // Only the case with an attribute-2 row expects hasParameters true, and its SQL opens with a
    // PARAMETERS clause.
    EXPECT_EQ(q.hasParameters, c.hasParameters) << c.what;
  }
}

// A join gets columns only from a single equality between the two joined tables, in either order:
// (B.ak=A.id) still gives left id and right ak. An AND, another operator or a third table leaves
// both columns empty while the join itself is kept.
TEST(AccessQuerySql, JoinColumnsComeFromOneEqualityInEitherOrder) {
  struct Case {
    std::u16string condition;
    std::u16string leftColumn, rightColumn;
  } cases[] = {
      {u"A.k = B.k", u"k", u"k"},
      {u"(B.ak=A.id)", u"id", u"ak"},
      {u"[A].[the id] = [B].[a id]", u"the id", u"a id"},
      {u"A.k = B.k AND A.j = B.j", u"", u""},
      {u"A.k >= B.k", u"", u""},
      {u"A.k = C.k", u"", u""},
  };
  for (const Case& c : cases) {
    const ParsedQuery q = parseQuery(
        QueryKind::Select, {row(5, u"A"), row(5, u"B"), row(7, u"A", u"B", c.condition, 2)});
    ASSERT_EQ(q.joins.size(), 1u);
    // Flag 2 on the join row yields a Left join, where flag 1 in the grouped case above gave INNER
    // JOIN.
    EXPECT_EQ(q.joins[0].type, JoinType::Left);
    EXPECT_EQ(q.joins[0].leftColumn, c.leftColumn) << toUtf8(c.condition);
    EXPECT_EQ(q.joins[0].rightColumn, c.rightColumn) << toUtf8(c.condition);
  }
}

// Random clause rows, names and expressions from a small alphabet rich in the characters the
// rebuilder looks at, against every query kind: the reader must answer, never crash.
// The parts of a dotted name: one more than its dots outside brackets.
std::size_t partsOf(std::u16string_view expression) {
  std::size_t parts = 1;
  bool bracketed = false;
  for (const char16_t ch : expression) {
    // Nesting is not tracked: a second '[' or a stray ']' only sets or clears the flag.
    if (ch == u'[') bracketed = true;
    if (ch == u']') bracketed = false;
    if (ch == u'.' && !bracketed) ++parts;
  }
  return parts;
}

TEST(AccessQuerySql, RandomRowsAlwaysGiveAnAnswer) {
  // A fixed seed makes all 4000 rounds repeat identically, so any failing round can be reproduced.
  std::mt19937 random(14);
  const std::u16string alphabet = u"AB k.*[]()=, \r\n'\"01é";
  // Returns from 0 up to longest characters, each drawn from alphabet.
  auto text = [&](int longest) {
    std::u16string s(random() % (longest + 1), u' ');
    for (char16_t& ch : s) ch = alphabet[random() % alphabet.size()];
    return s;
  };
  // Tables A and B share this two-column list, and source answers null for any other name, so
  // describeOutputs also meets tables it cannot describe.
  const std::vector<AccessColumn> columns = {{u"k"}, {u"A"}};
  const ColumnSource source = [&](const std::u16string& name) {
    return name == u"A" || name == u"B" ? &columns : nullptr;
  };
  const QueryKind kinds[] = {QueryKind::Select,    QueryKind::Crosstab, QueryKind::Delete,
                             QueryKind::Update,    QueryKind::Append,   QueryKind::MakeTable,
                             QueryKind::DataDefinition, QueryKind::PassThrough, QueryKind::Union};
  for (int round = 0; round < 4000; ++round) {
    // Zero to eleven rows with attributes 0 to 12. name1 is "A" one time in three and name2 "B"
    // one time in two, so joins and references often hit the tables source knows.
    std::vector<QueryRow> rows(random() % 12);
    for (QueryRow& r : rows) {
      r = row(static_cast<std::int32_t>(random() % 13), random() % 3 ? text(3) : u"A",
              random() % 2 ? text(3) : u"B", text(12), static_cast<std::int32_t>(random() % 4));
    }
    // Kinds cycle by round, so each of the nine kinds gets about 444 of the 4000 rounds.
    ParsedQuery q = parseQuery(kinds[round % std::size(kinds)], rows);
    const std::vector<AccessColumn> out = describeOutputs(q, source);
    // Whatever outputs come back must be numbered 0, 1, 2 and so on in order.
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].ordinalPosition, static_cast<std::int32_t>(i));
    }
    const std::u16string expression = text(10);
    const std::optional<std::vector<std::u16string>> path = identifierPath(expression);
    // A returned path must have one part more than the unbracketed dots, so "[a.b].c" would count
    // as two parts.
    if (path) {
      EXPECT_EQ(path->size(), partsOf(expression)) << toUtf8(expression);
    }
  }
}

}  // namespace
}  // namespace vantorel::data::access

/*
 * Exercises the report script engine end to end. The lexer is checked through a compact text
 * rendering of its tokens. Compiled scripts run against a fake host that keeps properties, fields,
 * variables and a call log in hashes. Most tests wrap a snippet in a full program with a global
 * `r`, run its main block and compare that global. Error tests catch ScriptError and check its
 * line and the start of its message. Handlers are called after runMain, and running the main block
 * again resets the globals.
 */
#include "reports/numberformat.h"
#include "reports/script/interpreter.h"
#include "reports/script/lexer.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::script;

namespace {

// A report of a few objects: properties by "Object.Path", fields by "DataSet.Column", the
// methods it was asked to run written down.
class FakeReport : public ScriptHost {
public:
    // Keys are the object name and property path joined by dots. Only keys listed here can be read
    // or written. An indexed read such as Memo1.Lines[1] arrives with "[1]" as a path element,
    // hence the last key.
    QHash<QString, Value> properties{
        {"Memo1.Text", QString()}, {"Memo1.Visible", true},
        {"Memo1.Font.Color", 0},   {"Memo1.Memo.Text", QString()},
        {"Memo2.Text", QString()}, {"Band1.Height", 20},
        {"Band1.Visible", true},   {"Memo1.Lines.[1]", QStringLiteral("druhý")}};
    // Names hasObject accepts; Child1 and Engine have no properties but must be known so that
    // `Engine.ShowBand(Child1)` resolves.
    QStringList objects{"Memo1", "Memo2", "Band1", "Child1", "Engine"};
    // Only these dotted names succeed as calls; any other yields nullopt, which the script reports
    // as an unknown method (the Memo1.Zmiz error case).
    QStringList methods{"Engine.ShowBand", "Memo1.Memo.Clear"};
    // Keyed "DataSet.Column"; an unlisted column reads as an empty Value.
    QHash<QString, Value> fields{{"ds.NETTO", 100}, {"ds.NAZEV", QStringLiteral("Pšenice")}};
    // setVariable inserts names not listed here, so writes through Report.Variables and Set land
    // in this hash.
    QHash<QString, Value> variables{{"Firma", QStringLiteral("Agro")}};
    // Each accepted method call, rendered as "Name(arg,arg)" from its arguments' text.
    QStringList calls;
    // Gives Format and FloatToStr their decimal comma, as the expected "3,14" and "600,5" show.
    Separators czech = Separators::of(QLocale(QLocale::Czech, QLocale::CzechRepublic));

    // Returns nullopt for an unlisted key rather than an empty Value, so the interpreter can tell
    // a missing property from a blank one.
    std::optional<Value> property(const QString &object, const QStringList &path) const override
    {
        const QString key = object + u'.' + path.join(u'.');
        if (!properties.contains(key))
            return std::nullopt;
        return properties.value(key);
    }
    // Assignments cannot create properties: an unlisted key returns false, which the script turns
    // into the property error tested below.
    bool setProperty(const QString &object, const QStringList &path, const Value &value) override
    {
        const QString key = object + u'.' + path.join(u'.');
        if (!properties.contains(key))
            return false;
        properties[key] = value;
        return true;
    }
    bool hasObject(const QString &name) const override { return objects.contains(name); }
    Value field(const QString &dataSet, const QString &column) const override
    {
        return fields.value(dataSet + u'.' + column);
    }
    Value variable(const QString &name) const override { return variables.value(name); }
    void setVariable(const QString &name, const Value &value) override { variables[name] = value; }
    // Logs each accepted call with its arguments' text. For example, `Engine.ShowBand(Child1)` is
    // logged as "Engine.ShowBand(Child1)", and a call without parentheses as "Memo1.Memo.Clear()".
    // The call returns an empty Value.
    std::optional<Value> callMethod(const QString &object, const QStringList &path,
                                    const QList<Value> &arguments) override
    {
        const QString name = object + u'.' + path.join(u'.');
        if (!methods.contains(name))
            return std::nullopt;
        QStringList texts;
        for (const Value &argument : arguments)
            texts << argument.toText();
        calls << name + u'(' + texts.join(u',') + u')';
        return Value();
    }
    const Separators &separators() const override { return czech; }
};

// Runs a script's main block and gives its global `r`.
Value resultOf(const QString &source, FakeReport &report)
{
    // Compile and run errors escape as ScriptError; valueOf catches them, other callers let them
    // fail the test.
    Script script = Script::compile(source);
    script.runMain(report);
    return script.global(QStringLiteral("r")).value_or(Value());
}

// Uses a fresh host, so whatever the snippet writes to properties is dropped.
Value resultOf(const QString &source)
{
    FakeReport report;
    return resultOf(source, report);
}

// The value of one expression.
Value valueOf(const QString &expression)
{
    // The expression becomes the right side of `r := ...` in a one-statement program. A
    // ScriptError is recorded as a failure naming the expression, and an empty Value is returned.
    try {
        return resultOf(QStringLiteral("var r: Variant;\nbegin\n  r := %1;\nend.").arg(expression));
    } catch (const ScriptError &error) {
        ADD_FAILURE() << expression.toStdString() << ": " << error.message.toStdString();
        return {};
    }
}

// The limits reach only runMain, but an error thrown by compile is caught the same way. If nothing
// is thrown, a failure is recorded and a default ScriptError returned.
ScriptError errorOf(const QString &source, const ScriptLimits &limits = {})
{
    FakeReport report;
    try {
        Script script = Script::compile(source);
        script.runMain(report, limits);
    } catch (const ScriptError &error) {
        return error;
    }
    ADD_FAILURE() << "no error from " << source.toStdString();
    return {};
}

// Tokens as "kind:text" words; numbers by value, references as data set|column.
QString describe(const std::vector<Token> &tokens)
{
    QStringList words;
    for (const Token &token : tokens) {
        switch (token.kind) {
        case Token::Kind::End: break;
        case Token::Kind::Name: words << QStringLiteral("N:") + token.text; break;
        // Keywords render by their upper-case form, so any spelling such as BeGiN shows as
        // K:BEGIN.
        case Token::Kind::Keyword: words << QStringLiteral("K:") + token.upper; break;
        case Token::Kind::Number:
            // Numbers render by parsed value, so $FF shows as 255 and 1.5e3 as 1500.
            words << QStringLiteral("#:") + QString::number(token.number);
            break;
        case Token::Kind::Text: words << QStringLiteral("T:") + token.text; break;
        case Token::Kind::Reference:
            // A reference without a column, such as <Page#>, renders with nothing after the '|'.
            words << QStringLiteral("R:") + token.text + u'|' + token.column;
            break;
        case Token::Kind::Symbol: words << QStringLiteral("S:") + token.text; break;
        }
    }
    return words.join(u' ');
}

TEST(ScriptLexer, TrickyTokens)
{
    // `''` inside text is one quote, and character codes such as #13#10 or #$42 join adjacent text
    // into one token. All three comment styles vanish. `4..6` stays two numbers around a range
    // symbol, and Begins stays a name though it starts with a keyword.
    const struct {
        const char *source;
        const char *tokens;
    } cases[] = {
        {"$FF 1.5e3 12", "#:255 #:1500 #:12"},
        {"4..6", "#:4 S:.. #:6"},
        {"'it''s' ''", "T:it's T:"},
        {"'a'#13#10'b' #65#$42", "T:a\r\nb T:AB"},
        {"a {x} b (* y\n *) c // z\nd", "N:a N:b N:c N:d"},
        {"x:=y<>z<=1>=2", "N:x S::= N:y S:<> N:z S:<= #:1 S:>= #:2"},
        {"BeGiN eNd Begins", "K:BEGIN K:END N:Begins"},
        {"x := <ds.\"Čistá váha\"> + <Page#>", "N:x S::= R:ds|Čistá váha S:+ R:Page#|"},
        {"if a<b then (a)<c", "K:IF N:a S:< N:b K:THEN S:( N:a S:) S:< N:c"},
        {"A.B[1]^ @F", "N:A S:. N:B S:[ #:1 S:] S:^ S:@ N:F"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(tokenize(QString::fromUtf8(c.source))), QString::fromUtf8(c.tokens))
            << c.source;
}

TEST(ScriptLexer, TokensKnowTheirLine)
{
    const std::vector<Token> tokens = tokenize(QStringLiteral("a\n{ two\nlines }\nb (* \n *) c"));
    // The three names plus a closing End token, which describe() leaves out.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].line, 1);
    EXPECT_EQ(tokens[1].line, 4);
    EXPECT_EQ(tokens[2].line, 5);
}

TEST(ScriptLexer, UnfinishedTextAndCommentsAreErrorsAtTheirLine)
{
    const struct {
        const char *source;
        int line;
    } cases[] = {{"a\n'open", 2}, {"a\n\n{ open\n", 3}, {"(* open", 1}, {"a\n  ?", 2}};
    for (const auto &c : cases) {
        try {
            tokenize(QString::fromUtf8(c.source));
            ADD_FAILURE() << c.source;
        } catch (const ScriptError &error) {
            EXPECT_EQ(error.line, c.line) << c.source;
        }
    }
}

TEST(ScriptExpressions, OperatorsAndPrecedence)
{
    // div truncates toward zero (-7 div 2 is -3), and / gives 3.5 for 7/2. and, or and xor on
    // integers work bitwise: 5 and 3 is 1, 5 xor 1 is 4. `(1 > 2) and (1 div 0 = 1)` yields False
    // without the division error, so evaluation stops early. Text compares case-sensitively, and
    // Length('žito') counts 4 characters. %n groups with a no-break space and uses a decimal
    // comma.
    const struct {
        const char *expression;
        Value value;
    } cases[] = {
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"-2 * 3 + 10", 4},
        {"1 + 2 * 3 - 4 / 2", 5},
        {"7 div 2", 3},
        {"-7 div 2", -3},
        {"7 mod 3", 1},
        {"7 / 2", 3.5},
        {"$10 + 1.5e1", 31},
        {"2 + 3 = 5", true},
        {"True or False and False", true},
        {"not True or True", true},
        {"not (1 > 2) and (3 >= 3)", true},
        {"5 and 3", 1},
        {"5 or 2", 7},
        {"5 xor 1", 4},
        {"1 shl 4", 16},
        {"3 in [1, 2..4]", true},
        {"7 in [1, 2..4]", false},
        {"'b' in ['a'..'c']", true},
        {"'ab' < 'b'", true},
        {"'a' = 'A'", false},
        {"'Zrno' + 'vka'", QStringLiteral("Zrnovka")},
        {"'Netto: ' + IntToStr(7 div 2)", QStringLiteral("Netto: 3")},
        {"Length('žito')", 4},
        {"(1 > 2) and (1 div 0 = 1)", false},
        {"clRed", 0x0000FF},
        {"clBlue + clLime", 0xFFFF00},
        {"#13#10 = crLf", true},
        {"nil", Value()},
        {"Format('%d kg, %.2f %%', [12, 3.14159])", QStringLiteral("12 kg, 3,14 %")},
        {"Format('%s:%5d|%-4s|%n', ['a', 42, 'b', 1234.5])",
         QStringLiteral("a:   42|b   |1\u00a0234,50")},
        {"Integer(2.6) + StrToInt('4')", 7},
        {"String(12) + '3'", QStringLiteral("123")},
    };
    for (const auto &c : cases) {
        const Value value = valueOf(QString::fromUtf8(c.expression));
        EXPECT_EQ(value, c.value) << c.expression << " gave " << value.toText().toStdString();
    }
}

TEST(ScriptStatements, ControlFlow)
{
    // r, i and s have no initial values, and the cases rely on them starting empty: r := r + i
    // over the odd numbers gives 1+3+5+7 = 16, and s starts as ''. A for loop from 5 to 1 never
    // runs. In the nested try, the unknown Nic raises an error, finally sets s to 'f', and then
    // except reads it.
    const struct {
        const char *body;
        Value value;
    } cases[] = {
        // odd numbers up to 7: continue skips, break leaves
        {"for i := 1 to 10 do begin if i mod 2 = 0 then continue; if i > 7 then break; "
         "r := r + i; end;",
         16},
        {"for i := 3 downto 1 do s := s + IntToStr(i); r := s;", QStringLiteral("321")},
        {"r := 0; for i := 5 to 1 do r := 99;", 0},
        {"i := 0; while True do begin Inc(i); if i >= 4 then break; end; r := i;", 4},
        {"i := 10; while i > 0 do i := i - 3; r := i;", -2},
        // continue goes on to the condition, which ends the loop here
        {"r := 0; repeat Inc(i); if i >= 3 then continue; r := r * 10 + i; until i >= 3;", 12},
        {"if 1 > 2 then r := 1 else if 2 > 1 then r := 2 else r := 3;", 2},
        {"begin begin r := 5; end; end;", 5},
        {"try r := 1 div 0; except r := -1; end;", -1},
        {"try r := 1; finally r := r + 10; end;", 11},
        {"try try r := Nic; finally s := 'f'; end; except r := s; end;", QStringLiteral("f")},
    };
    for (const auto &c : cases) {
        const QString source =
            QStringLiteral("var r: Variant;\n  i: Integer;\n  s: String;\nbegin\n%1\nend.")
                .arg(QString::fromUtf8(c.body));
        const Value value = resultOf(source);
        EXPECT_EQ(value, c.value) << c.body << " gave " << value.toText().toStdString();
    }
}

TEST(ScriptStatements, CaseWithListsRangesTextsAndElse)
{
    // Labels cover a single value, a list, an inclusive range and a text. Anything unmatched falls
    // to else: 7 lies outside 4..6, and 'b' matches no label.
    const QString routine = QStringLiteral("var r: Variant;\n"
                                           "function Kind(x: Variant): String;\n"
                                           "begin\n"
                                           "  case x of\n"
                                           "    1: Result := 'one';\n"
                                           "    2, 3: Result := 'few';\n"
                                           "    4..6: Result := 'some';\n"
                                           "    'a': Result := 'letter';\n"
                                           "  else\n"
                                           "    Result := 'other';\n"
                                           "  end;\n"
                                           "end;\n"
                                           "begin r := %1; end.");
    const struct {
        const char *argument;
        const char *kind;
    } cases[] = {{"1", "one"},   {"3", "few"},      {"4", "some"},   {"6", "some"},
                 {"7", "other"}, {"'a'", "letter"}, {"'b'", "other"}};
    for (const auto &c : cases)
        EXPECT_EQ(resultOf(routine.arg(QStringLiteral("Kind(%1)").arg(c.argument))),
                  Value(QString::fromUtf8(c.kind)))
            << c.argument;
}

TEST(ScriptRoutines, ParametersResultsAndBuiltinProcedures)
{
    // Swap takes var parameters, so its writes reach a and b, while NoChange's value parameter
    // leaves a at 1. Twice assigns to its own name and Factorial to Result. exit leaves at once,
    // so Early returns 'a'. Delete(s, 2, 2) on 'pšenice' gives 'pnice', and Insert at 1 makes
    // 'XYpnice'. Indexing is 1-based: s[1] + s[Length(s)] on 'žito' gives 'žo'.
    const QString declarations = QStringLiteral(
        "var r: Variant; a, b: Integer; s: String; y, m, d: Integer;\n"
        "procedure Swap(var x, y: Integer);\n"
        "var t: Integer;\n"
        "begin t := x; x := y; y := t; end;\n"
        "procedure NoChange(x: Integer); begin x := 100; end;\n"
        "function Twice(x: Integer): Integer; begin Twice := x * 2; end;\n"
        "function Factorial(n: Integer): Integer;\n"
        "begin if n <= 1 then begin Result := 1; exit; end; Result := n * Factorial(n - 1); "
        "end;\n"
        "function Early: String; begin Result := 'a'; exit; Result := 'b'; end;\n");
    const struct {
        const char *body;
        Value value;
    } cases[] = {
        {"a := 1; b := 2; Swap(a, b); r := a * 10 + b;", 21},
        {"a := 1; NoChange(a); r := a;", 1},
        {"r := Twice(Twice(3));", 12},
        {"r := Factorial(6);", 720},
        {"r := Early;", QStringLiteral("a")},
        {"a := 5; Inc(a); Inc(a, 10); Dec(a, 2); r := a;", 14},
        {"DecodeDate(EncodeDate(2024, 2, 29), y, m, d); r := y * 10000 + m * 100 + d;", 20240229},
        {"s := 'pšenice'; Delete(s, 2, 2); Insert('XY', s, 1); r := s;", QStringLiteral("XYpnice")},
        {"ShowMessage('nothing shows'); r := 1;", 1},
        {"s := 'žito'; r := s[1] + s[Length(s)];", QStringLiteral("žo")},
    };
    for (const auto &c : cases) {
        const Value value =
            resultOf(declarations + QStringLiteral("begin %1 end.").arg(QString::fromUtf8(c.body)));
        EXPECT_EQ(value, c.value) << c.body << " gave " << value.toText().toStdString();
    }
}

TEST(ScriptHostAccess, PropertiesFieldsVariablesAndMethods)
{
    FakeReport report;
    // <ds."NETTO"> reads 100 from the fake fields, doubled to 200. Inside `with Memo2`, the bare
    // Text resolves to Memo2, while Memo1.Memo.Text is read after it became 'Agro'.
    // Report.Variables, Set and Get all go through the host's variables, so Copy is 5 + 5 = 10.
    Script script = Script::compile(
        QStringLiteral("begin\n"
                       "  Memo1.Text := <ds.\"NAZEV\"> + ' ' + IntToStr(<ds.\"NETTO\"> * 2);\n"
                       "  Memo1.Visible := False;\n"
                       "  Memo1.Font.Color := clRed;\n"
                       "  Band1.Height := 0;\n"
                       "  Memo1.Memo.Text := <Firma>;\n"
                       "  with Memo2 do Text := 'with ' + Memo1.Memo.Text;\n"
                       "  Report.Variables['Total'] := 5;\n"
                       "  Report.Variables['Line'] := Memo1.Lines[1];\n"
                       "  Set('Copy', Report.Variables['Total'] + Get('Total'));\n"
                       "  Engine.ShowBand(Child1);\n"
                       "  Memo1.Memo.Clear;\n"
                       "end."));
    script.runMain(report);
    EXPECT_EQ(report.properties["Memo1.Text"], Value(QStringLiteral("Pšenice 200")));
    EXPECT_EQ(report.properties["Memo1.Visible"], Value(false));
    EXPECT_EQ(report.properties["Memo1.Font.Color"], Value(0x0000FF));
    EXPECT_EQ(report.properties["Band1.Height"], Value(0));
    EXPECT_EQ(report.properties["Memo1.Memo.Text"], Value(QStringLiteral("Agro")));
    EXPECT_EQ(report.properties["Memo2.Text"], Value(QStringLiteral("with Agro")));
    EXPECT_EQ(report.variables["Total"], Value(5));
    EXPECT_EQ(report.variables["Line"], Value(QStringLiteral("druhý")));
    EXPECT_EQ(report.variables["Copy"], Value(10));
    // Object arguments are logged by their names, in the order the script made the calls.
    EXPECT_EQ(report.calls, QStringList({QStringLiteral("Engine.ShowBand(Child1)"),
                                         QStringLiteral("Memo1.Memo.Clear()")}));
}

TEST(ScriptHandlers, GlobalsKeepTheirValuesAndSenderIsTheObject)
{
    FakeReport report;
    // Globals keep their values between handler calls after runMain: Total starts at 0.5 and gains
    // 100, 200 and 300. Sender is the object named in call, equals Memo1 and can be cast to set
    // its properties. Visible ends False because Calls is 3 on the third call. Memo2OnPrint
    // declares no Sender, yet still sees it, and uses it as text giving the object's name.
    Script script =
        Script::compile(QStringLiteral("var Total: Extended;\n"
                                       "    Calls: Integer;\n"
                                       "procedure Memo1OnBeforePrint(Sender: TfrxComponent);\n"
                                       "begin\n"
                                       "  Total := Total + <ds.\"NETTO\">;\n"
                                       "  Inc(Calls);\n"
                                       "  if Sender <> Memo1 then Total := -1000;\n"
                                       "  TfrxMemoView(Sender).Text := FloatToStr(Total);\n"
                                       "  with TfrxMemoView(Sender) do Visible := Calls < 3;\n"
                                       "end;\n"
                                       "procedure Memo2OnPrint;\n"
                                       "begin\n"
                                       "  Sender.Text := 'by ' + Sender;\n"
                                       "end;\n"
                                       "begin\n"
                                       "  Total := 0.5;\n"
                                       "end."));
    EXPECT_EQ(script.procedures(),
              QStringList({QStringLiteral("Memo1OnBeforePrint"), QStringLiteral("Memo2OnPrint")}));
    script.runMain(report);
    for (const int netto : {100, 200, 300}) {
        report.fields["ds.NETTO"] = netto;
        // Handler names match regardless of case.
        script.call(QStringLiteral("memo1onbeforeprint"), QStringLiteral("Memo1"), report);
    }
    EXPECT_EQ(script.global(QStringLiteral("Total")), Value(600.5));
    EXPECT_EQ(report.properties["Memo1.Text"], Value(QStringLiteral("600,5")));
    EXPECT_EQ(report.properties["Memo1.Visible"], Value(false));
    script.call(QStringLiteral("Memo2OnPrint"), QStringLiteral("Memo2"), report);
    EXPECT_EQ(report.properties["Memo2.Text"], Value(QStringLiteral("by Memo2")));

    script.runMain(report); // a new print starts from the main block again
    EXPECT_EQ(script.global(QStringLiteral("Total")), Value(0.5));
    EXPECT_EQ(script.global(QStringLiteral("Calls")), Value(0));
}

TEST(ScriptErrors, NameTheLineAndWhatWentWrong)
{
    const struct {
        const char *source;
        int line;
        const char *message;
    } cases[] = {
        {"var r: Integer;\nbegin\n  r := 1;\n  r := Nic + 1;\nend.", 4,
         "Neznámý identifikátor Nic"},
        {"begin\n  Pockej(1);\nend.", 2, "Neznámá funkce Pockej"},
        {"begin\n  Memo1.Barva := 1;\nend.", 2, "Vlastnost Memo1.Barva nelze nastavit"},
        {"begin\n  Memo1.Zmiz;\nend.", 2, "Neznámá metoda Memo1.Zmiz"},
        {"var r: Integer;\nbegin\n  r := 1 div 0;\nend.", 3, "Dělení nulou"},
        {"begin\n  if True then\n    x := ;\nend.", 3, "Očekáván výraz"},
        {"begin\n  while True do ;\nend.", 2, "Skript překročil 20000 kroků"},
        {"var n: Integer;\nbegin\n  while True do try Inc(n) except end;\nend.", 3,
         "Skript překročil 20000 kroků"},
        {"procedure Loop;\nbegin\n  Loop;\nend;\nbegin\n  Loop;\nend.", 3,
         "Skript překročil hloubku volání 64"},
        {"var s: String;\nbegin\n  s := 'x';\n  while True do\n    s := s + s;\nend.", 5,
         "Text ve skriptu je delší než 1048576 znaků"},
        {"var r: Integer = 1 div 0;\nbegin\nend.", 1, "Dělení nulou"},
    };
    // 300 nested parentheses must be refused with the nesting message; this runs with default
    // limits.
    const QString deep =
        QStringLiteral("begin\n  x := %1 1 %2;\nend.")
            .arg(QStringLiteral("(").repeated(300), QStringLiteral(")").repeated(300));
    EXPECT_TRUE(errorOf(deep).message.startsWith(QStringLiteral("Skript je vnořený hlouběji")));
    for (const auto &c : cases) {
        const ScriptError error = errorOf(QString::fromUtf8(c.source), {.steps = 20000});
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_TRUE(error.message.startsWith(QString::fromUtf8(c.message)))
            << c.source << " gave " << error.message.toStdString();
    }
}

TEST(ScriptErrors, LimitsComeFromTheCaller)
{
    EXPECT_EQ(errorOf(QStringLiteral("var i: Integer;\nbegin\n  for i := 1 to 100 do ;\nend."),
                      {.steps = 50})
                  .message,
              QStringLiteral("Skript překročil 50 kroků"));
    EXPECT_EQ(errorOf(QStringLiteral("function F(n: Integer): Integer;\nbegin\n  Result := "
                                     "F(n + 1);\nend;\nbegin\n  F(0);\nend."),
                      {.depth = 5})
                  .line,
              3);
}

TEST(ScriptCompile, TrivialScriptsHaveNothingToRun)
{
    // Empty source, empty statements, nested empty blocks and variable declarations leave a script
    // trivial. A declared routine, even an empty one, or any real statement makes it non-trivial.
    const struct {
        const char *source;
        bool trivial;
    } cases[] = {
        {"", true},
        {"begin end.", true},
        {"// nothing\nBEGIN ; begin end; END.", true},
        {"var a: Integer;\nbegin\nend.", true},
        {"procedure P; begin end;\nbegin end.", false},
        {"begin Memo1.Text := ''; end.", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Script::compile(QString::fromUtf8(c.source)).isTrivial(), c.trivial) << c.source;
}

} // namespace

#pragma once

#include "scripterror.h"

#include <QString>
#include <vector>

namespace reports::script {

struct Token {
    enum class Kind {
        End,
        Name,      // an identifier; `upper` holds it in capitals
        Keyword,   // a reserved word; `upper` holds it in capitals
        Number,    // 12, 1.5e3, $FF
        Text,      // 'it''s'#13#10 joined into one
        Reference, // <DataSet."Field"> or <Name>: text is the data set or name, column the field
        Symbol,    // := + - * / = <> < > <= >= ( ) [ ] , ; : . .. ^ @
    };
    Kind kind = Kind::End;
    QString text;
    QString upper;
    QString column;
    double number = 0;
    int line = 1;
};

// Splits a script into tokens; throws ScriptError on an unterminated text or comment or on a
// character the language does not have.
std::vector<Token> tokenize(const QString &source);

} // namespace reports::script

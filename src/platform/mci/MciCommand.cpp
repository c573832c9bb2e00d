/*
 * Turns one command string into an MciCommand, or returns an error code without carrying anything
 * out. The text is first cut into tokens, which remember whether they were quoted; a parser then
 * picks a branch by the first word and checks the rest by position and count. Keywords and aliases
 * are compared in lower case, while paths keep their case. Quoting mistakes and malformed commands
 * give different codes, and quoting is checked first.
 */
#include "platform/mci/MciCommand.h"

#include <cctype>
#include <vector>

#include "platform/mci/MciErrors.h"

namespace platform::mci {

namespace {

// The text is stored without its quotes, so the flag is the only thing that tells a file called
// "new" from the keyword new.
struct Token {
    std::string text;
    bool quoted = false;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits at blanks; a quoted stretch is one token and may hold blanks or be empty. There is no
// escape for a quote inside quotes. Text that is empty or all blanks succeeds with no tokens, and
// the parser then rejects it for lack of a verb.
uint32_t Tokenize(const std::string& text, std::vector<Token>* tokens)
{
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        Token token;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                return kMciBadQuoting;
            token.text = text.substr(i + 1, close - i - 1);
            token.quoted = true;
            i = close + 1;
            // A closing quote must end its token: "a b"c is an error, not two tokens or one joined
            // one.
            if (i < text.size() && !IsBlank(text[i]))
                return kMciBadQuoting;
        } else {
            while (i < text.size() && !IsBlank(text[i])) {
                if (text[i] == '"')
                    return kMciBadQuoting;
                token.text += text[i++];
            }
        }
        tokens->push_back(std::move(token));
    }
    return kMciOk;
}

std::string Lower(std::string s)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reduces each run of slashes to one, leading ones included: //a///b becomes /a/b. Backslashes are
// left alone.
std::string CollapseSeparators(const std::string& path)
{
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    return out;
}

// Accepts plain decimal digits only, so a sign, a blank or empty text fails. *value is written
// only on success.
bool ParseNumber(const std::string& text, int64_t limit, int64_t* value)
{
    // Twelve digits stay far below the int64_t range, so the sum below cannot overflow before it
    // is compared with limit. Leading zeros count towards the twelve.
    if (text.empty() || text.size() > 12)
        return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > limit)
        return false;
    *value = v;
    return true;
}

// Keeps a reference to the tokens, so the vector must outlive the parser.
class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    uint32_t Parse(MciCommand* command)
    {
        // A quoted token is only ever a path; anywhere else it came from a quote inside a path.
        for (size_t i = 0; i < tokens_.size(); ++i)
            if (tokens_[i].quoted && !IsPathPosition(i))
                return kMciBadQuoting;
        const std::string verb = Keyword(0);
        if (verb == "open")
            return ParseOpen(command);
        if (verb == "set")
            return ParseSet(command);
        if (verb == "status")
            return ParseStatus(command);
        if (verb == "play")
            return ParsePlay(command);
        if (verb == "save")
            return ParseSave(command);
        if (verb == "record" || verb == "stop" || verb == "close") {
            if (tokens_.size() != 2 || !Alias(1, command))
                return kMciBadCommand;
            command->verb = verb == "record" ? MciCommand::Verb::Record
                          : verb == "stop"   ? MciCommand::Verb::Stop
                                             : MciCommand::Verb::Close;
            return kMciOk;
        }
        return kMciBadCommand;
    }

private:
    bool IsPathPosition(size_t i) const
    {
        const std::string verb = Keyword(0);
        return (verb == "open" && i == 1) || (verb == "save" && i == 2);
    }

    // Gives an empty string for a quoted token or an index past the end. Callers can therefore
    // look ahead without a bounds check: the empty string matches no keyword and is no number.
    std::string Keyword(size_t i) const
    {
        return i < tokens_.size() && !tokens_[i].quoted ? Lower(tokens_[i].text) : std::string();
    }

    // Stores the alias in lower case, so that Rec and rec name the same device. It is written
    // before the rest of the command has been checked.
    bool Alias(size_t i, MciCommand* command) const
    {
        if (i >= tokens_.size() || tokens_[i].quoted)
            return false;
        command->alias = Lower(tokens_[i].text);
        return true;
    }

    uint32_t ParseOpen(MciCommand* command)
    {
        // Only an unquoted new with all six words takes this branch; open new alias x has four
        // tokens and opens a file named new.
        if (tokens_.size() == 6 && !tokens_[1].quoted && Keyword(1) == "new") {
            if (Keyword(2) != "type" || Keyword(3) != "waveaudio" || Keyword(4) != "alias" || !Alias(5, command))
                return kMciBadCommand;
            command->verb = MciCommand::Verb::OpenNew;
            return kMciOk;
        }
        if (tokens_.size() != 4 || Keyword(2) != "alias" || !Alias(3, command))
            return kMciBadCommand;
        command->verb = MciCommand::Verb::OpenFile;
        command->path = CollapseSeparators(tokens_[1].text);
        return kMciOk;
    }

    // Takes one or more settings in any order. In set rec time format ms channels 2, i goes from 2
    // to 5 to 7, the token count, and the loop ends.
    uint32_t ParseSet(MciCommand* command)
    {
        if (tokens_.size() < 3 || !Alias(1, command))
            return kMciBadCommand;
        command->verb = MciCommand::Verb::Set;
        size_t i = 2;
        while (i < tokens_.size()) {
            const std::string item = Keyword(i);
            if (item == "time") {
                const std::string unit = Keyword(i + 2);
                if (Keyword(i + 1) != "format" || (unit != "ms" && unit != "milliseconds"))
                    return kMciBadCommand;
                command->timeFormatMs = true;
                i += 3;
                continue;
            }
            std::optional<int>* field = item == "bitspersample"   ? &command->bitsPerSample
                                      : item == "channels"        ? &command->channels
                                      : item == "samplespersec"   ? &command->samplesPerSec
                                      : item == "bytespersec"     ? &command->bytesPerSec
                                                                  : nullptr;
            int64_t value = 0;
            // Rejects an unknown item, a setting given twice, and a missing or bad number. The
            // limit also keeps the value within int for the cast below.
            if (!field || field->has_value() || !ParseNumber(Keyword(i + 1), 10000000, &value))
                return kMciBadCommand;
            *field = static_cast<int>(value);
            i += 2;
        }
        return kMciOk;
    }

    uint32_t ParseStatus(MciCommand* command)
    {
        if (tokens_.size() != 3 || !Alias(1, command))
            return kMciBadCommand;
        const std::string item = Keyword(2);
        if (item != "length" && item != "position" && item != "mode")
            return kMciBadCommand;
        command->verb = MciCommand::Verb::Status;
        command->item = item == "length"     ? MciCommand::StatusItem::Length
                        : item == "position" ? MciCommand::StatusItem::Position
                                             : MciCommand::StatusItem::Mode;
        return kMciOk;
    }

    // Without from, fromMs keeps its initial value, so the caller can rely on the default set by
    // MciCommand.
    uint32_t ParsePlay(MciCommand* command)
    {
        if ((tokens_.size() != 2 && tokens_.size() != 4) || !Alias(1, command))
            return kMciBadCommand;
        command->verb = MciCommand::Verb::Play;
        if (tokens_.size() == 4) {
            int64_t from = 0;
            if (Keyword(2) != "from" || !ParseNumber(Keyword(3), INT32_MAX, &from))
                return kMciBadCommand;
            command->fromMs = from;
        }
        return kMciOk;
    }

    uint32_t ParseSave(MciCommand* command)
    {
        if (tokens_.size() != 3 || !Alias(1, command))
            return kMciBadCommand;
        command->verb = MciCommand::Verb::Save;
        command->path = CollapseSeparators(tokens_[2].text);
        return kMciOk;
    }

    const std::vector<Token>& tokens_;
};

}  // namespace

// A quoting error found while splitting leaves *command untouched. After that it is reset, and a
// later error can leave it partly filled, so its fields count only when kMciOk is returned.
uint32_t ParseMciCommand(const std::string& text, MciCommand* command)
{
    std::vector<Token> tokens;
    if (const uint32_t error = Tokenize(text, &tokens))
        return error;
    *command = MciCommand();
    return Parser(tokens).Parse(command);
}

}  // namespace platform::mci

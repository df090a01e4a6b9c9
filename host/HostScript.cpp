/*
 * Turns script text into a list of commands, one for each line that still holds a word once its
 * comment is cut off. Parsing stops at the first bad line and leaves the commands before it in the
 * list, so the returned bool has to be checked before the list is used. Loading a file reads it
 * whole and hands the text to the same parser.
 */
#include "host/HostScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Wants exactly count finite numbers: for two, "10 20" passes, while "10" and "10 20 x" fail.
bool readNumbers(std::istringstream& in, float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> values[i]) || !std::isfinite(values[i])) return false;
    }
    std::string rest;
    return !(in >> rest);
}

}  // namespace

bool HostScript::parse(const std::string& text, std::string& error) {
    m_commands.clear();
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so messages give the line's real place in the text.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        // The cut comes before the command is known, so text for "type" cannot contain '#' either.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;

        Command command;
        command.line = number;
        bool ok = true;
        float values[5] = {0, 0, 0, 0, 0};
        if (word == "wait") {
            command.kind = Command::Kind::Wait;
            ok = readNumbers(in, values, 1) && values[0] >= 0;
            command.seconds = values[0];
        } else if (word == "tap") {
            command.kind = Command::Kind::Tap;
            ok = readNumbers(in, values, 2);
            command.x1 = values[0];
            command.y1 = values[1];
        } else if (word == "drag") {
            command.kind = Command::Kind::Drag;
            ok = readNumbers(in, values, 5) && values[4] >= 0;
            command.x1 = values[0];
            command.y1 = values[1];
            command.x2 = values[2];
            command.y2 = values[3];
            command.seconds = values[4];
        } else if (word == "type") {
            command.kind = Command::Kind::Type;
            // Takes the rest of the line whole, inner spaces included. With nothing left the text
            // is empty and the command still counts.
            std::getline(in, command.text);
            const size_t start = command.text.find_first_not_of(" \t");
            command.text = start == std::string::npos ? std::string() : command.text.substr(start);
            // A file with CRLF line ends leaves '\r' here; the other commands skip it as white
            // space.
            while (!command.text.empty() && (command.text.back() == '\r' || command.text.back() == ' '))
                command.text.pop_back();
        } else if (word == "back" || word == "dump" || word == "quit") {
            command.kind = word == "back"   ? Command::Kind::Back
                           : word == "dump" ? Command::Kind::Dump
                                            : Command::Kind::Quit;
            std::string rest;
            ok = !(in >> rest);
        } else {
            error = "line " + std::to_string(number) + ": unknown command \"" + word + "\"";
            return false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": bad arguments for \"" + word + "\"";
            return false;
        }
        m_commands.push_back(command);
    }
    return true;
}

bool HostScript::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), error);
}

#pragma once

#include <string>
#include <vector>

// A host script: one command a line, '#' starts a comment.
//   wait SECONDS
//   tap X Y                      design points (960x640, y up)
//   drag X1 Y1 X2 Y2 SECONDS
//   type TEXT...                 into the focused edit box
//   back                         the back key
//   dump                         the running scene's tree
//   quit
class HostScript {
public:
    struct Command {
        enum class Kind { Wait, Tap, Drag, Type, Back, Dump, Quit };
        Kind kind = Kind::Wait;
        double seconds = 0.0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string text;
        int line = 0;
    };

    // False with a message naming the line when a command is malformed.
    bool parse(const std::string& text, std::string& error);
    bool loadFile(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
};

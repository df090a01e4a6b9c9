#pragma once

// Listener of a warning dialog: hears which of its buttons was pressed.
class DDWarningProp {
public:
    enum { kButtonOK = 1, kButtonCancel = 2 };

    virtual ~DDWarningProp();

    // 1 OK, 2 Cancel.
    virtual void action(int button) = 0;
};

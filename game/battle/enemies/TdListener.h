#pragma once

class TdListenSrc;

// Hears from the unit it listens to; both operations do nothing by default.
class TdListener {
public:
    virtual ~TdListener();

    virtual void Attach(TdListenSrc* source);
    virtual void DeAttach();
};

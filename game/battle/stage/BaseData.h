/*
 * Declares a class without data, only constructor and destructor.
 */
#pragma once

class BaseData {
public:
    BaseData();
    ~BaseData();
};

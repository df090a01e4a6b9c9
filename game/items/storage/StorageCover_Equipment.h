#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

// The cover over the last twelve cells of the equipment bag's third page.
class StorageCover_Equipment : public engine::Layer {
public:
    static StorageCover_Equipment* create();
    std::string getClassName() const override { return "StorageCover_Equipment"; }
    void initView();

protected:
    friend struct engine::Factory;
    StorageCover_Equipment() = default;
};

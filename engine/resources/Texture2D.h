#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A loaded picture. Headless: only its key and pixel size are kept.
class Texture2D : public Ref {
public:
    static Texture2D* create(const std::string& key, int pixelsWide, int pixelsHigh);

    const std::string& getKey() const { return m_key; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    // Size in points: pixels divided by the director's content scale factor.
    Size getContentSize() const;
    bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder) { m_placeholder = placeholder; }

protected:
    Texture2D(const std::string& key, int pixelsWide, int pixelsHigh);

private:
    std::string m_key;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    bool m_placeholder = false;
};

}  // namespace engine

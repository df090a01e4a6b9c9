#pragma once

namespace engine {

// Blend factors kept as data (the values of the usual GL constants); nothing
// is drawn headless.
struct BlendFunc {
    static constexpr int kZero = 0;
    static constexpr int kOne = 1;
    static constexpr int kSrcAlpha = 0x0302;
    static constexpr int kOneMinusSrcAlpha = 0x0303;
    static constexpr int kDstAlpha = 0x0304;
    static constexpr int kOneMinusDstAlpha = 0x0305;

    int src = kOne;
    int dst = kOneMinusSrcAlpha;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(int source, int destination) : src(source), dst(destination) {}

    // Premultiplied alpha, the default of sprites.
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

}  // namespace engine

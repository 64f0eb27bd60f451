// Reads emitter plists into ParticleEmitterConfig, checking each value's kind.
#include <cmath>
#include <string>

#include "Plist.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Far more than any effect needs; a larger count is taken for a broken file, not allocated.
constexpr int kMaxParticles = 10000;

// Reads typed values from the root dictionary; the first wrong one is kept as the error.
class ConfigReader {
 public:
  // The root is kept by reference and must outlive the reader.
  explicit ConfigReader(const PlistValue& root) : root_(root) {}

  // A missing key leaves out untouched, so the config's default stands; the other readers do the
  // same. A wrong kind is recorded by fail() and reading goes on, so the caller must test error()
  // at the end.
  void number(const char* key, float& out) {
    const PlistValue* v = root_.find(key);
    if (!v) return;
    if (v->kind == PlistValue::Kind::Integer || v->kind == PlistValue::Kind::Real) {
      out = float(v->number);
    } else {
      fail(key, "a number");
    }
  }
  // A number in int range, truncated; anything else (1e20, inf) is a fault, not a conversion.
  void integer(const char* key, int& out) {
    const PlistValue* v = root_.find(key);
    if (!v) return;
    const bool numeric = v->kind == PlistValue::Kind::Integer || v->kind == PlistValue::Kind::Real;
    // 2147483648 is one past the largest int, and converting a double outside int range is
    // undefined. 2147483647.5 still passes and truncates to 2147483647; -2147483648 is refused
    // although an int could hold it.
    if (numeric && std::isfinite(v->number) && std::fabs(v->number) < 2147483648.0) {
      out = int(v->number);
    } else {
      fail(key, "a whole number in range");
    }
  }
  void flag(const char* key, bool& out) {
    const PlistValue* v = root_.find(key);
    if (!v) return;
    if (v->kind == PlistValue::Kind::Boolean) {
      out = v->boolean;
    } else if (v->kind == PlistValue::Kind::Integer) {
      // An integer is taken too, with anything but 0 as true; a real is refused.
      out = v->number != 0;
    } else {
      fail(key, "<true/> or <false/>");
    }
  }
  void vector(const char* key, Vec2& out) {
    std::vector<float> n;
    // False covers both a missing key and a wrong kind, and for the latter numbers() has already
    // recorded the error.
    if (!numbers(key, n)) return;
    if (n.size() == 2) {
      out = Vec2(n[0], n[1]);
    } else {
      fail(key, "\"{x,y}\"");
    }
  }
  void color(const char* key, Color4F& out) {
    std::vector<float> n;
    if (!numbers(key, n)) return;
    // Channels are not range-checked here; emitParticle() clamps them to 0..1 after adding the
    // variance.
    if (n.size() == 4) {
      out = Color4F(n[0], n[1], n[2], n[3]);
    } else {
      fail(key, "\"{r,g,b,a}\"");
    }
  }
  void text(const char* key, std::string& out) {
    const PlistValue* v = root_.find(key);
    if (!v) return;
    if (v->kind == PlistValue::Kind::String) {
      out = v->text;
    } else {
      fail(key, "a string");
    }
  }
  const std::string& error() const { return error_; }

 private:
  bool numbers(const char* key, std::vector<float>& out) {
    const PlistValue* v = root_.find(key);
    if (!v) return false;
    if (v->kind != PlistValue::Kind::String) {
      fail(key, "a string");
      return false;
    }
    out = parseNumberList(v->text);
    return true;
  }
  void fail(const char* key, const char* expected) {
    // Later faults are dropped, so the log names the first bad key in reading order, as in "'life'
    // is not a number".
    if (error_.empty()) error_ = std::string("'") + key + "' is not " + expected;
  }

  const PlistValue& root_;
  std::string error_;
};

// Keeps the slash so a file name can be appended: fx/fire.plist gives fx/, and a bare name gives
// an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// The result is reset first and filled only at the very end, so a failed load leaves plain
// defaults instead of half-read values. Each failure is logged here and returns false, except a
// texture that cannot be found: that is logged, textureFile stays empty and the load succeeds.
bool loadParticleEmitterConfig(const std::string& plist, ParticleEmitterConfig& out) {
  out = ParticleEmitterConfig();
  FileUtils* files = FileUtils::getInstance();
  std::string fullPath = files->fullPathForFilename(plist);
  if (fullPath.empty()) {
    logError("particles", "cannot find particle file '%s'", plist.c_str());
    return false;
  }
  PlistValue root;
  std::string error;
  if (!parsePlist(files->getStringFromFile(fullPath), root, error)) {
    logError("particles", "broken particle file '%s': %s", plist.c_str(), error.c_str());
    return false;
  }
  if (root.kind != PlistValue::Kind::Dict) {
    logError("particles", "broken particle file '%s': the root is not a dictionary", plist.c_str());
    return false;
  }

  ParticleEmitterConfig c;
  ConfigReader r(root);
  // A file without emitterMode gets gravity mode.
  int mode = 0;
  r.integer("emitterMode", mode);
  r.integer("totalParticles", c.totalParticles);
  r.number("emissionRate", c.emissionRate);
  r.number("duration", c.duration);
  r.number("life", c.life);
  r.number("lifeVariance", c.lifeVariance);
  r.number("startSize", c.startSize);
  r.number("startSizeVariance", c.startSizeVariance);
  r.number("endSize", c.endSize);
  r.number("endSizeVariance", c.endSizeVariance);
  r.color("startColor", c.startColor);
  r.color("startColorVariance", c.startColorVariance);
  r.color("endColor", c.endColor);
  r.color("endColorVariance", c.endColorVariance);
  r.number("startSpin", c.startSpin);
  r.number("startSpinVariance", c.startSpinVariance);
  r.number("endSpin", c.endSpin);
  r.number("endSpinVariance", c.endSpinVariance);
  r.number("angle", c.angle);
  r.number("angleVariance", c.angleVariance);
  r.vector("positionVariance", c.positionVariance);
  r.flag("blendAdditive", c.additive);
  r.number("speed", c.speed);
  r.number("speedVariance", c.speedVariance);
  r.vector("gravity", c.gravity);
  r.number("radialAcceleration", c.radialAccel);
  r.number("radialAccelVariance", c.radialAccelVariance);
  r.number("tangentialAcceleration", c.tangentialAccel);
  r.number("tangentialAccelVariance", c.tangentialAccelVariance);
  r.number("startRadius", c.startRadius);
  r.number("startRadiusVariance", c.startRadiusVariance);
  r.number("endRadius", c.endRadius);
  r.number("endRadiusVariance", c.endRadiusVariance);
  r.number("rotatePerSecond", c.rotatePerSecond);
  r.number("rotatePerSecondVariance", c.rotatePerSecondVariance);
  std::string texture;
  r.text("textureFileName", texture);

  // The mode is judged only when no value was faulty; otherwise the reader's error is the one
  // logged below.
  if (r.error().empty() && mode != 0 && mode != 1) {
    logError("particles", "broken particle file '%s': 'emitterMode' must be 0 or 1", plist.c_str());
    return false;
  }
  if (!r.error().empty()) {
    logError("particles", "broken particle file '%s': %s", plist.c_str(), r.error().c_str());
    return false;
  }
  // initWithConfig() reserves room for this many particles and itself only guards against
  // negatives, so the upper bound has to be held here. Both 0 and 10000 pass.
  if (c.totalParticles < 0 || c.totalParticles > kMaxParticles) {
    logError("particles", "broken particle file '%s': 'totalParticles' must be from 0 to %d", plist.c_str(),
             kMaxParticles);
    return false;
  }
  c.mode = mode == 1 ? ParticleEmitterConfig::Mode::Radial : ParticleEmitterConfig::Mode::Gravity;

  // A texture beside the plist wins over one of the same name found through the general lookup.
  if (!texture.empty()) {
    std::string beside = folderOf(fullPath) + texture;
    c.textureFile = files->isFileExist(beside) ? beside : files->fullPathForFilename(texture);
    if (c.textureFile.empty()) {
      logError("particles", "particle file '%s': cannot find its texture '%s'", plist.c_str(),
               texture.c_str());
    }
  }
  out = c;
  return true;
}

}  // namespace engine

// Draws in design space on an SDL renderer: batched textured triangles, debug shapes,
// clip rectangles and off-screen targets. Engine thread only. On SDL's software renderer with its frame
// surface at hand, the screen is drawn by a CPU compositor instead of SDL's triangle rasteriser.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class CpuCanvas;
class Scene;
class View;

// How a drawing is combined with what is below it.
enum class BlendMode {
  Normal,    // source over, by the source's alpha
  Additive,  // source times its alpha added to the destination
  None,      // source replaces the destination (alpha included)
  // The next two need a renderer with custom blending (see supportsBlendMode); off-screen masking uses them.
  Mask,           // destination, alpha included, times the source's alpha
  Premultiplied,  // source already multiplied by its alpha, over the destination
};

// One corner of a triangle: design-space position, colour, texture coordinate in [0, 1].
struct Vertex {
  Vec2 position;
  Color4B color;
  Vec2 texCoord;
};

// One draw on the screen as the renderer took it, positions in pixels (frames recorded for replay).
struct RecordedDraw {
  RefPtr<Texture2D> texture;  // null for plain colour
  BlendMode blend = BlendMode::Normal;
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // empty for a quad (corners as drawQuad takes them)
  bool clipped = false;
  Rect clip;  // pixel rectangle, when clipped
};

// What the CPU compositor's copies of pictures at their drawn size have cost in this run.
struct SizedCopyTotals {
  unsigned long made = 0, evicted = 0;
  unsigned long long bytesWritten = 0;
  size_t peakBytesHeld = 0;
};

class Renderer {
 public:
  // The copies' cost over every renderer of the run so far (engine thread).
  static const SizedCopyTotals& sizedCopyTotals();
  // Draws through `sdl` (not owned; it must outlive this renderer). Becomes the current renderer.
  explicit Renderer(SDL_Renderer* sdl);
  // The same, where `sdl` is a software renderer drawing into `frame` (not owned; it must outlive this
  // renderer): the screen is then composited on the CPU straight into the frame's pixels.
  Renderer(SDL_Renderer* sdl, SDL_Surface* frame);
  // The same, where `sdl` is a software renderer of `window` (not owned; it must outlive this renderer):
  // the screen is composited into the window's surface, taken again each frame since a resize re-makes it.
  Renderer(SDL_Renderer* sdl, SDL_Window* window);
  // Releases the GPU side of every texture still bound to this renderer.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The most recently constructed live renderer, or null (textures and render textures use it).
  static Renderer* getCurrent();
  SDL_Renderer* getSDLRenderer() const { return sdl_; }
  // Whether the screen is composited on the CPU (pictures are then kept with colour times alpha).
  bool compositesOnCpu() const { return canvas_ != nullptr; }

  // --- screen mapping ---
  // Takes the design-to-pixel mapping from the view's viewport and scale (call after each resize).
  void applyView(const View& view);
  // Sets the design-to-pixel mapping of the screen directly (pixels: origin top left, y down).
  void setDesignToPixel(const AffineTransform& designToPixel);
  // The mapping of the target being drawn now.
  AffineTransform getDesignToPixel() const;
  // Pixel size of the target being drawn now.
  int getTargetWidth() const;
  int getTargetHeight() const;

  // --- frame ---
  // Clears the whole current target (letterbox strips included) to `color`.
  void clear(const Color4B& color);
  // Sends pending batched geometry to SDL; call before presenting or before direct SDL calls.
  void flush();
  // One frame of `view`: its mapping, the target cleared black (letterbox strips included), `scene`
  // (may be null) clipped to the visible area, flushed. Presenting is the caller's.
  void drawScreen(const View& view, Scene* scene);

  // --- textured geometry (batched: consecutive draws with the same texture and blend share a call) ---
  // Triangles by index list (null indices: consecutive triples); a null texture draws plain colour.
  // Vertices in design space.
  void drawTriangles(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
  // One quad: corners in order bottom left, bottom right, top right, top left.
  void drawQuad(Texture2D* texture, BlendMode blend, const Vertex corners[4]);

  // Whether SDL can draw with `mode` here (Normal, Additive and None always can).
  bool supportsBlendMode(BlendMode mode);

  // --- debug shapes, design space ---
  void drawSolidRect(const Rect& rect, const Color4B& color);
  void drawRect(const Rect& rect, const Color4B& color);
  // A line `width` design points wide.
  void drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width = 1);
  void drawSolidCircle(const Vec2& center, float radius, const Color4B& color, int segments = 32);
  void drawCircle(const Vec2& center, float radius, const Color4B& color, int segments = 32);
  // A convex polygon, filled.
  void drawSolidPolygon(const Vec2* points, int count, const Color4B& color);

  // --- clipping ---
  // Restricts drawing to a design-space rectangle (axis aligned), intersected with the current clip.
  void pushClipRect(const Rect& designRect);
  void popClipRect();

  // --- off-screen targets ---
  // Draws into `target` (a Texture2D made with Texture2D::createRenderTarget) until popTarget.
  // `designToPixel` maps design points to the target's pixels. Clip rectangles start empty inside.
  void pushTarget(Texture2D* target, const AffineTransform& designToPixel);
  void popTarget();
  // Copies pixels of the current target (pixel rectangle, origin top left) as RGBA rows, top row first.
  // Returns false (output emptied) when SDL cannot read them.
  bool readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);

  // --- statistics ---
  // SDL draw calls and CPU composites issued since the last resetStats.
  int getDrawCalls() const { return drawCalls_; }
  void resetStats() { drawCalls_ = 0; }

  // --- recording ---
  // Appends every later draw on the screen to `into` (not owned); null stops. For benchmarks.
  void setRecording(std::vector<RecordedDraw>* into) { recording_ = into; }

  // The device lost every upload (a GPU reset, as phones have when they come back): pictures upload again
  // when next drawn and off-screen targets are made again, empty.
  void recoverLostDevice();

  // Texture bookkeeping (Texture2D uses these): uploaded textures are released with the renderer.
  void registerTexture(Texture2D* texture);
  void unregisterTexture(Texture2D* texture);

 private:
  struct Target {
    Texture2D* texture;  // null for the screen
    AffineTransform designToPixel;
    std::vector<Rect> clips;  // pixel rectangles, innermost last
  };
  Target& current() { return targets_.back(); }
  const Target& current() const { return targets_.back(); }
  void applyClip();
  // Empties the batch being built without drawing it.
  void clearBatch();
  void record(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
              const int* indices, int indexCount);
  // Whether the CPU compositor draws now (the screen of a software renderer with its frame surface).
  bool onCanvas() const { return canvas_ && targets_.size() == 1; }
  // Starts the compositor on `frame`, or leaves drawing to SDL when its pixels are not ones it draws into.
  void startCanvas(SDL_Surface* frame);
  // The vertices with positions mapped to the current target's pixels.
  std::vector<Vertex> toPixels(const Vertex* vertices, int count) const;
  void appendVertices(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
  // Draws a quad in pieces cut at the fractions `across` (left edge to right) and `up` (bottom edge to
  // top), each running from 0 to 1; the corners' values are interpolated over the pieces.
  void appendSplitQuad(Texture2D* texture, BlendMode blend, const Vertex corners[4],
                       const std::vector<float>& across, const std::vector<float>& up);

  SDL_Renderer* sdl_;
  std::vector<Target> targets_;
  std::set<Texture2D*> textures_;
  // The batch being built: SDL vertices in pixels and their indices.
  std::vector<float> batchXY_;
  std::vector<std::uint32_t> batchColor_;
  std::vector<float> batchUV_;
  std::vector<int> batchIndices_;
  Texture2D* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
  int drawCalls_ = 0;
  int customBlending_ = -1;  // -1 not probed yet, else 0 or 1
  bool software_ = false;    // SDL's software rasteriser, which warps textures over big triangles
  std::unique_ptr<CpuCanvas> canvas_;
  SDL_Window* window_ = nullptr;  // whose surface the canvas draws into, when it is a window's
  std::vector<RecordedDraw>* recording_ = nullptr;
};

}  // namespace engine

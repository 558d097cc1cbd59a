// Test helper: finds the program's window on an X display and reads or changes its state the
// way a user would through the window manager.
//   controle_x achar <titulo>            -> window id
//   controle_x estado <id>               -> "maximizada=0|1 largura=W altura=H minimo=WxH"
//   controle_x restaurar <id>            -> asks the window manager to unmaximise it
//   controle_x redimensionar <id> <w> <h>
//   controle_x fechar <id>               -> asks the window to close, as its close button does
//   controle_x mudou <id> <x> <y> <w> <h> <ms> [parado <ms>] [clique <cx> <cy> | teclas <k>…]
//                                        -> waits (at most <ms>) until that part of the window
//     changes and then holds still (30 ms, or as said); prints the milliseconds until the change
//     was complete (it reads the window's pixels through shared memory, without holding the
//     server). With an action, the pointer is moved first (hover effects settle before the part is
//     read), then the click or the keys (X key names) are sent from here through XTest and the
//     clock starts: no helper program's start-up is counted.
//   controle_x ping <id> <ms>            -> for <ms> milliseconds asks the window's main loop,
//     every 50 ms, the window manager's "are you alive" question (_NET_WM_PING) and prints
//     "pings=N maior=MAX_ms lentos=…": how long the slowest answer took (a frozen loop answers
//     late), and when each answer slower than 50 ms was asked and how long it took.
//   controle_x captura <id> <arquivo.ppm> -> the window's pixels as a PPM image, in the few
//     milliseconds of one read (a screenshot tool's start-up and encoding take hundreds).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<unsigned long> propriedade(Display* d, Window w, const char* nome, Atom tipo) {
  Atom atomo = XInternAtom(d, nome, False);
  Atom real;
  int formato;
  unsigned long n, resto;
  unsigned char* dados = nullptr;
  std::vector<unsigned long> valores;
  if (XGetWindowProperty(d, w, atomo, 0, 1024, False, tipo, &real, &formato, &n, &resto, &dados) ==
          Success &&
      dados != nullptr) {
    auto* itens = reinterpret_cast<unsigned long*>(dados);
    valores.assign(itens, itens + n);
    XFree(dados);
  }
  return valores;
}

std::string titulo(Display* d, Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom real;
  int formato;
  unsigned long n, resto;
  unsigned char* dados = nullptr;
  std::string texto;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &real,
                         &formato, &n, &resto, &dados) == Success &&
      dados != nullptr) {
    texto.assign(reinterpret_cast<char*>(dados), n);
    XFree(dados);
  }
  return texto;
}

void estado_maximizado(Display* d, Window w, long acao) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = acao;
  ev.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  ev.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  ev.xclient.data.l[3] = 1;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &ev);
  XFlush(d);
}

// Reads one part of a window again and again, as a hash of its pixels. Shared memory when the
// server offers it: a poll of a large part then costs a few milliseconds, not tens.
class Leitor {
 public:
  Leitor(Display* d, Window w, int x, int y, unsigned l, unsigned a)
      : d_(d), w_(w), x_(x), y_(y), l_(l), a_(a) {
    if (!XShmQueryExtension(d)) return;
    XWindowAttributes at;
    if (!XGetWindowAttributes(d, w, &at)) return;
    img_ = XShmCreateImage(d, at.visual, static_cast<unsigned>(at.depth), ZPixmap, nullptr, &shm_,
                           l, a);
    if (img_ == nullptr) return;
    shm_.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(img_->bytes_per_line) * a, IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
      liberar();
      return;
    }
    shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    const bool ligou = shm_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(d, &shm_);
    XSync(d, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    if (!ligou) {
      liberar();
      return;
    }
    com_shm_ = true;
  }
  ~Leitor() { liberar(); }
  Leitor(const Leitor&) = delete;
  Leitor& operator=(const Leitor&) = delete;

  unsigned long long soma() {
    if (com_shm_) return XShmGetImage(d_, w_, img_, x_, y_, AllPlanes) ? hash(img_) : 0;
    XImage* img = XGetImage(d_, w_, x_, y_, l_, a_, AllPlanes, ZPixmap);
    if (img == nullptr) return 0;
    const unsigned long long h = hash(img);
    XDestroyImage(img);
    return h;
  }

 private:
  unsigned long long hash(const XImage* img) const {
    const size_t linha = static_cast<size_t>(l_) * static_cast<size_t>(img->bits_per_pixel) / 8;
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned j = 0; j < a_; ++j)
      h = (h ^ std::hash<std::string_view>{}(std::string_view(
                   img->data + static_cast<size_t>(j) * img->bytes_per_line, linha))) *
          1099511628211ULL;
    return h;
  }
  void liberar() {
    if (com_shm_) XShmDetach(d_, &shm_);
    if (img_ != nullptr) {
      if (shm_.shmaddr != nullptr && shm_.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(shm_.shmaddr);
      img_->data = nullptr;
      XDestroyImage(img_);
      img_ = nullptr;
    }
    com_shm_ = false;
  }

  Display* d_;
  Window w_;
  int x_, y_;
  unsigned l_, a_;
  XImage* img_ = nullptr;
  XShmSegmentInfo shm_{};
  bool com_shm_ = false;
};

// The pointer to a point of the window, as a user's hand would move it.
void mover_para(Display* d, Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window filho;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &filho);
  XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
  XSync(d, False);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 3;
  std::string comando = argv[1];
  if (comando == "achar") {
    for (unsigned long w : propriedade(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
      if (titulo(d, w) == argv[2]) {
        std::printf("%lu\n", w);
        return 0;
      }
    }
    return 1;
  }
  Window w = std::strtoul(argv[2], nullptr, 0);
  if (comando == "estado") {
    bool vert = false, horz = false;
    Atom mv = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    Atom mh = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    for (unsigned long a : propriedade(d, w, "_NET_WM_STATE", XA_ATOM)) {
      vert = vert || a == mv;
      horz = horz || a == mh;
    }
    XWindowAttributes atributos;
    if (!XGetWindowAttributes(d, w, &atributos)) return 1;
    XSizeHints dicas{};
    long fornecidas = 0;
    XGetWMNormalHints(d, w, &dicas, &fornecidas);
    int min_l = (dicas.flags & PMinSize) ? dicas.min_width : 0;
    int min_a = (dicas.flags & PMinSize) ? dicas.min_height : 0;
    std::printf("maximizada=%d largura=%d altura=%d minimo=%dx%d\n", vert && horz ? 1 : 0,
                atributos.width, atributos.height, min_l, min_a);
    return 0;
  }
  if (comando == "restaurar") {
    estado_maximizado(d, w, 0);
    return 0;
  }
  if (comando == "fechar") {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[1] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
    XFlush(d);
    return 0;
  }
  if (comando == "mudou" && argc >= 8) {
    using Relogio = std::chrono::steady_clock;
    int p = 8;  // the next argument
    long parado = 30;
    if (argc > p + 1 && std::strcmp(argv[p], "parado") == 0) {
      parado = std::atol(argv[p + 1]);
      p += 2;
    }
    const std::string_view acao = argc > p ? argv[p] : "";
    const bool clique = acao == "clique" && argc == p + 3;
    const bool teclas = acao == "teclas" && argc > p + 1;
    if (!acao.empty() && !clique && !teclas) return 2;
    std::vector<KeyCode> codigos;
    for (int i = p + 1; teclas && i < argc; ++i) {
      const KeySym simbolo = XStringToKeysym(argv[i]);
      const KeyCode codigo = simbolo == NoSymbol ? 0 : XKeysymToKeycode(d, simbolo);
      if (codigo == 0) return 2;
      codigos.push_back(codigo);
    }
    Leitor leitor(d, w, std::atoi(argv[3]), std::atoi(argv[4]), std::strtoul(argv[5], nullptr, 10),
                  std::strtoul(argv[6], nullptr, 10));
    if (clique) {
      mover_para(d, w, std::atoi(argv[p + 1]), std::atoi(argv[p + 2]));
      usleep(150000);
    }
    const unsigned long long antes = leitor.soma();
    const auto inicio = Relogio::now();
    if (clique) {
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
    }
    for (KeyCode codigo : codigos) {
      XTestFakeKeyEvent(d, codigo, True, CurrentTime);
      XTestFakeKeyEvent(d, codigo, False, CurrentTime);
    }
    XFlush(d);
    const auto limite = inicio + std::chrono::milliseconds(std::atol(argv[7]));
    unsigned long long ultima = antes;
    auto mudou_em = Relogio::time_point{};
    while (Relogio::now() < limite) {
      const unsigned long long agora = leitor.soma();
      const auto t = Relogio::now();
      if (agora != ultima) {
        ultima = agora;
        mudou_em = t;
      } else if (agora != antes && t - mudou_em >= std::chrono::milliseconds(parado)) {
        std::printf("%.0f\n", std::chrono::duration<double, std::milli>(mudou_em - inicio).count());
        return 0;
      }
      usleep(1000);
    }
    return 1;
  }
  if (comando == "ping" && argc == 4) {
    using Relogio = std::chrono::steady_clock;
    const Atom protocolos = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    const Window raiz = DefaultRootWindow(d);
    // The answer goes to the root window, to whoever listens to its children's changes.
    XSelectInput(d, raiz, SubstructureNotifyMask);
    const auto fim = Relogio::now() + std::chrono::milliseconds(std::atol(argv[3]));
    long n = 0;
    double maior = 0;
    std::string lentos;  // "offset_ms:took_ms" of each answer slower than 50 ms
    const auto comeco = Relogio::now();
    while (Relogio::now() < fim) {
      XEvent ev{};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = w;
      ev.xclient.message_type = protocolos;
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = static_cast<long>(ping);
      ev.xclient.data.l[1] = ++n;
      ev.xclient.data.l[2] = static_cast<long>(w);
      const auto enviado = Relogio::now();
      XSendEvent(d, w, False, NoEventMask, &ev);
      XFlush(d);
      bool respondeu = false;
      while (!respondeu && Relogio::now() - enviado < std::chrono::seconds(5)) {
        while (XPending(d) > 0) {
          XEvent r;
          XNextEvent(d, &r);
          respondeu = respondeu ||
                      (r.type == ClientMessage && r.xclient.message_type == protocolos &&
                       static_cast<Atom>(r.xclient.data.l[0]) == ping && r.xclient.data.l[1] == n);
        }
        if (!respondeu) usleep(1000);
      }
      const double ms = std::chrono::duration<double, std::milli>(Relogio::now() - enviado).count();
      maior = std::max(maior, respondeu ? ms : 5000.0);
      if (ms > 50)
        lentos += " " +
                  std::to_string(static_cast<long>(
                      std::chrono::duration<double, std::milli>(enviado - comeco).count())) +
                  ":" + std::to_string(static_cast<long>(ms));
      usleep(50000);
    }
    std::printf("pings=%ld maior=%.0f lentos=%s\n", n, maior, lentos.c_str());
    return 0;
  }
  if (comando == "captura" && argc == 4) {
    XWindowAttributes at;
    if (!XGetWindowAttributes(d, w, &at)) return 1;
    XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(at.width),
                            static_cast<unsigned>(at.height), AllPlanes, ZPixmap);
    if (img == nullptr) return 1;
    // A channel's mask to its 8-bit value (the server's visual is 24-bit true colour).
    const auto canal = [](unsigned long pixel, unsigned long mascara) {
      int deslocamento = 0;
      while (mascara != 0 && (mascara & 1) == 0) {
        mascara >>= 1;
        ++deslocamento;
      }
      return static_cast<unsigned char>(((pixel >> deslocamento) & mascara) * 255 /
                                        (mascara == 0 ? 1 : mascara));
    };
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<size_t>(at.width) * static_cast<size_t>(at.height) * 3);
    for (int y = 0; y < at.height; ++y)
      for (int x = 0; x < at.width; ++x) {
        const unsigned long pixel = XGetPixel(img, x, y);
        rgb.push_back(canal(pixel, img->red_mask));
        rgb.push_back(canal(pixel, img->green_mask));
        rgb.push_back(canal(pixel, img->blue_mask));
      }
    XDestroyImage(img);
    FILE* f = std::fopen(argv[3], "wb");
    if (f == nullptr) return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", at.width, at.height);
    const bool escreveu = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && escreveu ? 0 : 1;
  }
  if (comando == "redimensionar" && argc == 5) {
    XResizeWindow(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
    XFlush(d);
    return 0;
  }
  return 2;
}

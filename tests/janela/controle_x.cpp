// Test helper: finds the program's window on an X display and reads or changes its state the
// way a user would through the window manager.
//   controle_x achar <titulo>            -> window id
//   controle_x estado <id>               -> "maximizada=0|1 largura=W altura=H minimo=WxH"
//   controle_x restaurar <id>            -> asks the window manager to unmaximise it
//   controle_x redimensionar <id> <w> <h>
//   controle_x fechar <id>               -> asks the window to close, as its close button does
//   controle_x mudou <id> <x> <y> <w> <h> <ms> [-- command args…]
//                                        -> waits (at most <ms>) until that part of the window
//     changes and then holds still for 30 ms; prints the milliseconds until the change was
//     complete (it reads the window's pixels without holding the server, unlike a screenshot).
//     With a command (a click), the part is read first, then the command runs and the clock
//     starts: a change quicker than starting this program is still seen.
//   controle_x ping <id> <ms>            -> for <ms> milliseconds asks the window's main loop,
//     every 50 ms, the window manager's "are you alive" question (_NET_WM_PING) and prints
//     "pings=N maior=MAX_ms lentos=…": how long the slowest answer took (a frozen loop answers
//     late), and when each answer slower than 50 ms was asked and how long it took.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
  if (comando == "mudou" && (argc == 8 || (argc > 9 && std::strcmp(argv[8], "--") == 0))) {
    using Relogio = std::chrono::steady_clock;
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const unsigned l = std::strtoul(argv[5], nullptr, 10), a = std::strtoul(argv[6], nullptr, 10);
    auto soma = [&]() -> unsigned long long {
      XImage* img = XGetImage(d, w, x, y, l, a, AllPlanes, ZPixmap);
      if (img == nullptr) return 0;
      unsigned long long h = 1469598103934665603ULL;
      for (unsigned j = 0; j < a; ++j)
        for (unsigned i = 0; i < l; ++i)
          h = (h ^ XGetPixel(img, static_cast<int>(i), static_cast<int>(j))) * 1099511628211ULL;
      XDestroyImage(img);
      return h;
    };
    const unsigned long long antes = soma();
    const auto inicio = Relogio::now();
    if (argc > 9) {
      const pid_t filho = fork();
      if (filho == 0) {
        execvp(argv[9], argv + 9);
        _exit(127);
      }
      int estado = 0;
      if (filho < 0 || waitpid(filho, &estado, 0) < 0 || !WIFEXITED(estado) ||
          WEXITSTATUS(estado) != 0)
        return 2;
    }
    const auto limite = inicio + std::chrono::milliseconds(std::atol(argv[7]));
    unsigned long long ultima = antes;
    auto mudou_em = Relogio::time_point{};
    while (Relogio::now() < limite) {
      const unsigned long long agora = soma();
      const auto t = Relogio::now();
      if (agora != ultima) {
        ultima = agora;
        mudou_em = t;
      } else if (agora != antes && t - mudou_em >= std::chrono::milliseconds(30)) {
        std::printf("%.0f\n", std::chrono::duration<double, std::milli>(mudou_em - inicio).count());
        return 0;
      }
      usleep(2000);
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
  if (comando == "redimensionar" && argc == 5) {
    XResizeWindow(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
    XFlush(d);
    return 0;
  }
  return 2;
}

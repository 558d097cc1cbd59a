//+------------------------------------------------------------------+
//| CadrixMonitor.mq5                                                |
//| Monitor do CADRIX Vuro para o MetaTrader 5.                      |
//|                                                                  |
//| Apenas LE a conta: nunca abre, fecha nem altera ordens ou        |
//| posicoes, nao usa a rede e nao le senhas. De tempos em tempos    |
//| anota o stop e o alvo das posicoes abertas (o historico do       |
//| terminal nao guarda o stop inicial nem as mudancas) e reescreve, |
//| quando chega um negocio e de tempos em tempos, na pasta          |
//| MQL5\Files\CadrixMonitor do terminal:                            |
//|   posicoes.csv  as posicoes fechadas, lidas pelo aplicativo      |
//|   conta.csv     os dados da conta, lidos pelo aplicativo, com as |
//|                 distancias entre os relogios que o monitor ja'   |
//|                 viu e desde quando                               |
//|   stops.csv     a memoria de stops entre reinicios do terminal,  |
//|                 de cada conta que o terminal ja' mostrou          |
//|   relogios.csv  o que conta.csv dizia dos relogios de cada conta |
//|                 quando o terminal passou a mostrar outra         |
//| Arquivos em UTF-8 sem BOM, linhas com LF, campos separados por   |
//| ';', numeros com '.' decimal. Formato dos dados: 4.              |
//+------------------------------------------------------------------+
#property copyright   "CADRIX"
#property version     "4.00"
#property description "Le o historico da conta para o CADRIX Vuro. Nao opera, nao envia nada."
#property strict

input int  SegundosEntreGravacoes = 60;    // segundos entre duas gravacoes completas
input int  AnosDeHistorico        = 5;     // anos de historico lidos
input bool MostrarPainelNoGrafico = true;  // mostrar o aviso no grafico

#define PASTA     "CadrixMonitor"
#define ARQ_POS   "CadrixMonitor\\posicoes.csv"
#define ARQ_CONTA "CadrixMonitor\\conta.csv"
#define ARQ_STOPS "CadrixMonitor\\stops.csv"
#define ARQ_RELOGIOS "CadrixMonitor\\relogios.csv"
#define AVISO     "CadrixMonitorAviso"
#define CARENCIA  300   // segundos em que o primeiro stop ainda conta como inicial
#define DISTANCIAS 50   // distancias entre os relogios guardadas, as mais novas
#define DISTANCIA_MAXIMA 1560  // minutos: dois relogios nunca ficam mais de 26 horas longe
#define CONTAS_LEMBRADAS 100   // contas cujos relogios o terminal guarda, as ultimas deixadas

//--- memoria de stops: um registro por posicao
struct Rastro
  {
   long              id;
   double            sl_inicial;
   double            sl_ultimo;
   long              abertura;         // segundos desde 1970, relogio do servidor
   double            tp;
   int               sl_mudancas;
   int               sl_afastamentos;
   double            preco_ent;
   double            saldo_abertura;
   int               posicoes_abertas;
   long              desvio;           // o do servidor quando a posicao abriu
  };

//--- um negocio de compra ou venda do historico
struct Negocio
  {
   long              ticket;
   long              posicao;
   datetime          quando;
   long              magic;
   long              tipo;
   long              entrada;
   double            volume;
   double            preco;
   double            lucro;
   double            comissao;
   double            swap;
   string            simbolo;
   string            comentario;
  };

Rastro   g_rastros[];
long     g_conta = 0;               // a conta cuja memoria esta em g_rastros
string   g_outras[];                // linhas de stops.csv de outras contas, intactas
bool     g_sujo = false;            // a memoria mudou desde a ultima gravacao
datetime g_ultima_gravacao = 0;     // relogio do computador (UTC)
bool     g_negocio_novo = false;    // chegou um negocio depois da ultima gravacao completa
//--- as distancias (relogio do servidor menos o do computador, em minutos) que o monitor viu
//--- nesta conta e desde quando (relogio do servidor), da mais velha para a mais nova
datetime g_desde[];
long     g_distancias[];
//--- o desvio do servidor da ultima gravacao de conta.csv desta conta, lido na partida: vale
//--- para as posicoes que abriram com o monitor parado
long     g_desvio_anterior = 0;
bool     g_tem_desvio_anterior = false;
//--- as contas que o terminal deixou por outra, uma linha de relogios.csv cada, da deixada ha'
//--- mais tempo para a mais recente: "conta;servidor;fuso_servidor_min;historico" como o ultimo
//--- conta.csv delas dizia; sujo quando ainda nao foi gravado
string   g_relogios[];
bool     g_relogios_sujo = false;
//--- o que a ultima gravacao de conta.csv deste programa disse dos relogios da conta que o
//--- terminal mostrava: vale na troca de conta mesmo que conta.csv nao se leia entao
string   g_conta_gravada = "";
string   g_servidor_gravado = "";
string   g_fuso_gravado = "";
string   g_historico_gravado = "";

//+------------------------------------------------------------------+
//| Textos                                                           |
//+------------------------------------------------------------------+
string Quando(const datetime t)
  {
   MqlDateTime s;
   TimeToStruct(t, s);
   return StringFormat("%04d.%02d.%02d %02d:%02d:%02d", s.year, s.mon, s.day, s.hour, s.min, s.sec);
  }

string Num(const double valor, const int casas)
  {
   return DoubleToString(valor, casas);
  }

string Limpa(string texto)
  {
   StringReplace(texto, ";", ",");
   StringReplace(texto, "\r", " ");
   StringReplace(texto, "\n", " ");
   return texto;
  }

//--- volume com as casas que ele pede: de 2 a 8
string Volume(const double volume)
  {
   int casas = 2;
   while(casas < 8 && MathAbs(NormalizeDouble(volume, casas) - volume) > 1e-9)
      casas++;
   return DoubleToString(volume, casas);
  }

//--- grava o texto em UTF-8, sem o zero final; falso quando nem tudo foi gravado
bool EscreveUtf8(const int arquivo, const string texto)
  {
   uchar bytes[];
   int n = StringToCharArray(texto, bytes, 0, WHOLE_ARRAY, CP_UTF8);
   if(n <= 1)
      return true;
   return FileWriteArray(arquivo, bytes, 0, n - 1) == (uint)(n - 1);
  }

//--- os arquivos sao escritos ao lado, com outro nome, e so no fim postos no
//--- lugar do antigo: o aplicativo nunca le meio arquivo, e uma falha deixa o
//--- antigo como estava
int AbreTemporario(const string nome)
  {
   ResetLastError();
   int arquivo = FileOpen(nome + ".tmp", FILE_WRITE | FILE_BIN);
   if(arquivo == INVALID_HANDLE)
      Print("CadrixMonitor: nao consegui gravar ", nome, " (erro ", GetLastError(), ")");
   return arquivo;
  }

bool Conclui(const int arquivo, const string nome, const bool escrito)
  {
   FileClose(arquivo);
   if(escrito && FileMove(nome + ".tmp", 0, nome, FILE_REWRITE))
      return true;
   Print("CadrixMonitor: nao consegui gravar ", nome, " (erro ", GetLastError(), ")");
   FileDelete(nome + ".tmp");
   return false;
  }

//+------------------------------------------------------------------+
//| Ordem e busca                                                    |
//+------------------------------------------------------------------+
//--- pela chave, depois pela segunda; entre iguais nas duas vale a ordem de
//--- chegada: a ordenacao e' estavel
bool Antes(const long &chaves[], const long &segundas[], const int a, const int b)
  {
   if(chaves[a] != chaves[b])
      return chaves[a] < chaves[b];
   if(segundas[a] != segundas[b])
      return segundas[a] < segundas[b];
   return a < b;
  }

//--- quicksort do indice pelas chaves
void OrdenaPorChave(int &indice[], const long &chaves[], const long &segundas[], int esquerda, int direita)
  {
   while(esquerda < direita)
     {
      int meio = indice[(esquerda + direita) / 2];
      int i = esquerda, j = direita;
      while(i <= j)
        {
         while(Antes(chaves, segundas, indice[i], meio))
            i++;
         while(Antes(chaves, segundas, meio, indice[j]))
            j--;
         if(i <= j)
           {
            int t = indice[i];
            indice[i] = indice[j];
            indice[j] = t;
            i++;
            j--;
           }
        }
      // recursao na parte menor, laco na maior: a pilha fica rasa
      if(j - esquerda < direita - i)
        {
         OrdenaPorChave(indice, chaves, segundas, esquerda, j);
         esquerda = i;
        }
      else
        {
         OrdenaPorChave(indice, chaves, segundas, i, direita);
         direita = j;
        }
     }
  }

//--- indice ordenado pela chave e, entre chaves iguais, pela segunda
void Ordena(const long &chaves[], const long &segundas[], int &indice[])
  {
   int n = ArraySize(chaves);
   ArrayResize(indice, n);
   for(int i = 0; i < n; i++)
      indice[i] = i;
   if(n > 1)
      OrdenaPorChave(indice, chaves, segundas, 0, n - 1);
  }

//--- indice ordenado pela chave
void Ordena(const long &chaves[], int &indice[])
  {
   Ordena(chaves, chaves, indice);
  }

//--- busca por metades: a ultima posicao (a mais nova) com esta chave, ou -1
int Busca(const long &chaves[], const int &indice[], const long chave)
  {
   int esquerda = 0, direita = ArraySize(indice) - 1, achado = -1;
   while(esquerda <= direita)
     {
      int meio = (esquerda + direita) / 2;
      if(chaves[indice[meio]] <= chave)
        {
         if(chaves[indice[meio]] == chave)
            achado = indice[meio];
         esquerda = meio + 1;
        }
      else
         direita = meio - 1;
     }
   return achado;
  }

//+------------------------------------------------------------------+
//| Distancias entre os relogios                                     |
//+------------------------------------------------------------------+
//--- os relogios sao lidos um depois do outro: arredonda ao minuto
long EmMinutos(const long segundos)
  {
   return (long)MathRound(segundos / 60.0);
  }

//--- no relogio do servidor que voltou uma hora, a nova pode vir antes da anterior: fica no
//--- lugar dela, como o aplicativo le. So' as mais novas ficam
void Acrescenta(const datetime desde, const long minutos)
  {
   int n = ArraySize(g_distancias);
   if(n > 0 && desde <= g_desde[n - 1])
      n--;
   else
      if(n == DISTANCIAS)
        {
         for(int i = 1; i < n; i++)
           {
            g_desde[i - 1] = g_desde[i];
            g_distancias[i - 1] = g_distancias[i];
           }
         n--;
        }
   ArrayResize(g_desde, n + 1);
   ArrayResize(g_distancias, n + 1);
   g_desde[n] = desde;
   g_distancias[n] = minutos;
  }

//--- a distancia de agora entra quando mudou de um quarto de hora ou mais: uma mudanca de hora,
//--- nunca o minuto de diferenca entre duas leituras
void AnotaDistancia(const datetime servidor, const long minutos)
  {
   int n = ArraySize(g_distancias);
   if(n == 0 || MathAbs(minutos - g_distancias[n - 1]) >= 15)
      Acrescenta(servidor, minutos);
  }

string HistoricoDasDistancias()
  {
   string texto = "";
   for(int i = 0; i < ArraySize(g_distancias); i++)
      texto += (i > 0 ? "," : "") + Quando(g_desde[i]) + "=" + IntegerToString(g_distancias[i]);
   return texto;
  }

//--- minutos que podem separar dois relogios
bool DistanciaPossivel(const long minutos)
  {
   return minutos >= -DISTANCIA_MAXIMA && minutos <= DISTANCIA_MAXIMA;
  }

//--- as linhas de um arquivo deste monitor, cortadas em LF; nenhuma se ele nao abre. Cada uma
//--- e' lida por si: um texto termina no primeiro NUL, e um NUL (os bytes que uma queda nao
//--- gravou) custaria todas as linhas depois dele. A linha que tem um NUL se perde sozinha, e o
//--- pedaco vazio depois do ultimo LF nao e' linha
int LeLinhas(const string nome, string &linhas[])
  {
   ArrayResize(linhas, 0);
   int arquivo = FileOpen(nome, FILE_READ | FILE_BIN);
   if(arquivo == INVALID_HANDLE)
      return 0;
   uchar bytes[];
   int lidos = (int)FileReadArray(arquivo, bytes);
   FileClose(arquivo);
   int n = 0;
   int inicio = 0;
   bool com_nul = false;
   for(int i = 0; i < lidos; i++)
     {
      if(bytes[i] == 0)
         com_nul = true;
      if(bytes[i] != '\n' && i < lidos - 1)
         continue;
      int fim = bytes[i] == '\n' ? i : i + 1;
      if(!com_nul)
        {
         ArrayResize(linhas, n + 1, 1024);
         linhas[n++] = fim > inicio ? CharArrayToString(bytes, inicio, fim - inicio, CP_UTF8) : "";
        }
      com_nul = false;
      inicio = i + 1;
     }
   return n;
  }

//--- uma conta como o terminal a da': um numero acima de zero, escrito como ele o escreve
bool ContaLegivel(const string texto)
  {
   long numero = StringToInteger(texto);
   return numero > 0 && IntegerToString(numero) == texto;
  }

//--- uma linha de relogios.csv diz algo dos relogios da conta: o desvio do servidor ou a lista
//--- das distancias. Sem os dois (o que sobra de um conta.csv danificado) ela nao serve a conta
//--- nenhuma e so' tomaria o lugar de uma
bool DizOsRelogios(const string fuso, const string historico)
  {
   return fuso != "" || historico != "";
  }

//--- a linha de relogios.csv desta conta, a mais nova, ou -1
int AchaRelogio(const string conta, const string servidor)
  {
   for(int i = ArraySize(g_relogios) - 1; i >= 0; i--)
     {
      string campos[];
      if(StringSplit(g_relogios[i], ';', campos) == 4 && campos[0] == conta &&
         campos[1] == servidor)
         return i;
     }
   return -1;
  }

void SalvaRelogios()
  {
   if(!g_relogios_sujo)
      return;
   int arquivo = AbreTemporario(ARQ_RELOGIOS);
   if(arquivo == INVALID_HANDLE)
      return;   // fica sujo: tenta de novo na proxima gravacao
   bool escrito = true;
   for(int i = 0; i < ArraySize(g_relogios) && escrito; i++)
      escrito = EscreveUtf8(arquivo, g_relogios[i] + "\n");
   if(Conclui(arquivo, ARQ_RELOGIOS, escrito))
      g_relogios_sujo = false;
  }

//--- o ultimo conta.csv de uma conta que o terminal deixou: fica no fim, para quando ela voltar;
//--- passando de CONTAS_LEMBRADAS, sai a deixada ha' mais tempo
void GuardaRelogio(const string conta, const string servidor, const string fuso,
                   const string historico)
  {
   // uma linha mais velha da conta, se houver, vale mais que nada
   if(!DizOsRelogios(fuso, historico))
      return;
   int n = ArraySize(g_relogios);
   int sai = AchaRelogio(conta, servidor);
   if(sai < 0 && n >= CONTAS_LEMBRADAS)
      sai = 0;
   if(sai >= 0)
     {
      for(int i = sai + 1; i < n; i++)
         g_relogios[i - 1] = g_relogios[i];
      n--;
     }
   ArrayResize(g_relogios, n + 1);
   g_relogios[n] = conta + ";" + servidor + ";" + fuso + ";" + historico;
   g_relogios_sujo = true;
   SalvaRelogios();
  }

//--- o que a ultima gravacao de conta.csv desta conta diz dos relogios: a lista das distancias
//--- continua, e o desvio do servidor de entao vale para as posicoes abertas com o monitor
//--- parado. Um conta.csv de outra conta e' o ultimo que ela gravou: vai para relogios.csv, e
//--- desta vale o que la' ficou quando o terminal a deixou. Nada dela, ou uma lista que nao se
//--- le, comeca uma lista nova; um desvio fora do possivel nao se sabe
void CarregaDistancias()
  {
   ArrayResize(g_desde, 0);
   ArrayResize(g_distancias, 0);
   g_tem_desvio_anterior = false;
   // o que ainda nao foi gravado (o disco recusou) fica como esta' na memoria
   string linhas[];
   if(!g_relogios_sujo)
     {
      int lidas = LeLinhas(ARQ_RELOGIOS, linhas);
      ArrayResize(g_relogios, 0);
      for(int l = 0; l < lidas; l++)
        {
         string partes[];
         // linha danificada (campos vazios, uma conta que nao e' numero, nada dos relogios):
         // so ela se perde, e nao toma o lugar de uma conta
         if(StringSplit(linhas[l], ';', partes) != 4 || !ContaLegivel(partes[0]) ||
            !DizOsRelogios(partes[2], partes[3]))
            continue;
         int r = ArraySize(g_relogios);
         ArrayResize(g_relogios, r + 1, 16);
         g_relogios[r] = linhas[l];
        }
      // so as deixadas ha' menos tempo
      int sobra = ArraySize(g_relogios) - CONTAS_LEMBRADAS;
      if(sobra > 0)
        {
         for(int i = sobra; i < ArraySize(g_relogios); i++)
            g_relogios[i - sobra] = g_relogios[i];
         ArrayResize(g_relogios, CONTAS_LEMBRADAS);
        }
     }
   // o que este programa gravou por ultimo vale mais que o disco, que pode nao se ler agora;
   // sem isso (o terminal acabou de abrir), conta.csv diz
   string conta = g_conta_gravada, servidor = g_servidor_gravado, fuso = g_fuso_gravado,
          historico = g_historico_gravado;
   if(conta == "")
     {
      int total = LeLinhas(ARQ_CONTA, linhas);
      for(int l = 0; l < total; l++)
        {
         string campos[];
         if(StringSplit(linhas[l], ';', campos) != 2)
            continue;
         if(campos[0] == "conta")
            conta = campos[1];
         if(campos[0] == "servidor")
            servidor = campos[1];
         if(campos[0] == "fuso_servidor_min")
            fuso = campos[1];
         if(campos[0] == "servidor_menos_local_historico")
            historico = campos[1];
        }
     }
   string esta = IntegerToString(AccountInfoInteger(ACCOUNT_LOGIN));
   string deste = Limpa(AccountInfoString(ACCOUNT_SERVER));
   if(conta != esta || servidor != deste)
     {
      if(conta != "")
         GuardaRelogio(conta, servidor, fuso, historico);
      int r = AchaRelogio(esta, deste);
      if(r < 0)
         return;
      string campos[];
      StringSplit(g_relogios[r], ';', campos);
      fuso = campos[2];
      historico = campos[3];
     }
   long minutos = StringToInteger(fuso);
   if(fuso != "" && IntegerToString(minutos) == fuso && DistanciaPossivel(minutos))
     {
      g_desvio_anterior = (long)MathRound(minutos / 15.0) * 900;
      g_tem_desvio_anterior = true;
     }
   string entradas[];
   int n = StringSplit(historico, ',', entradas);
   for(int i = 0; i < n; i++)
     {
      string partes[];
      bool le = StringSplit(entradas[i], '=', partes) == 2;
      datetime desde = le ? StringToTime(partes[0]) : 0;
      long distancia = le ? StringToInteger(partes[1]) : 0;
      if(!le || Quando(desde) != partes[0] || IntegerToString(distancia) != partes[1] ||
         !DistanciaPossivel(distancia))
        {
         ArrayResize(g_desde, 0);
         ArrayResize(g_distancias, 0);
         return;
        }
      Acrescenta(desde, distancia);
     }
  }

//--- o desvio do servidor quando abriu uma posicao que o monitor so' viu depois, com `desvio`
//--- o de agora. Aberta com o monitor parado desde a ultima gravacao desta conta: se o servidor
//--- mudou de hora nesse meio tempo, nada diz se foi antes ou depois dela; vale o de antes, como
//--- a lista das distancias, a menos que ele a ponha depois de agora (a mudanca veio antes
//--- dela). Sem gravacao anterior, nada se sabe: vale o de agora
long DesvioNaAbertura(const long abertura, const long desvio)
  {
   if(!g_tem_desvio_anterior || g_desvio_anterior == desvio)
      return desvio;
   if(abertura - g_desvio_anterior + desvio > (long)TimeTradeServer())
      return desvio;
   return g_desvio_anterior;
  }

//+------------------------------------------------------------------+
//| Memoria de stops                                                 |
//+------------------------------------------------------------------+
//--- do registro mais novo para o mais velho
int Acha(const long id)
  {
   for(int i = ArraySize(g_rastros) - 1; i >= 0; i--)
      if(g_rastros[i].id == id)
         return i;
   return -1;
  }

int Insere(const long id, const double sl, const long abertura, const double tp,
           const int mudancas, const int afastamentos, const double preco_ent,
           const double saldo, const int abertas, const long desvio)
  {
   int n = ArraySize(g_rastros);
   ArrayResize(g_rastros, n + 1, 64);
   g_rastros[n].id               = id;
   g_rastros[n].sl_inicial       = sl;
   g_rastros[n].sl_ultimo        = sl;
   g_rastros[n].abertura         = abertura;
   g_rastros[n].tp               = tp;
   g_rastros[n].sl_mudancas      = mudancas;
   g_rastros[n].sl_afastamentos  = afastamentos;
   g_rastros[n].preco_ent        = preco_ent;
   g_rastros[n].saldo_abertura   = saldo;
   g_rastros[n].posicoes_abertas = abertas;
   g_rastros[n].desvio           = desvio;
   return n;
  }

//--- o desvio do servidor na abertura como o monitor o grava: quartos de hora inteiros, a menos
//--- de 26 horas do UTC. Outra coisa (lixo, um campo cortado) e' como se faltasse
bool DesvioLido(const string texto, long &desvio)
  {
   long segundos = StringToInteger(texto);
   if(IntegerToString(segundos) != texto || segundos % 900 != 0 ||
      !DistanciaPossivel(segundos / 60))
      return false;
   desvio = segundos;
   return true;
  }

//--- quanto o relogio do servidor esta' a frente do UTC, em quartos de hora
//--- (lidos um depois do outro, os dois relogios diferem de um segundo)
long DesvioDoServidor()
  {
   return (long)MathRound(((long)TimeTradeServer() - (long)TimeGMT()) / 900.0) * 900;
  }

void CarregaStops()
  {
   // uma nova inicializacao (outro ativo ou tempo grafico, parametros
   // editados, outra conta no terminal) chega aqui com a memoria anterior
   // ainda viva
   ArrayResize(g_rastros, 0);
   ArrayResize(g_outras, 0);
   g_sujo = false;
   g_conta = AccountInfoInteger(ACCOUNT_LOGIN);
   CarregaDistancias();
   // lido inteiro e cortado em LF: o arquivo e' gravado com LF sozinho
   string linhas[];
   int total = LeLinhas(ARQ_STOPS, linhas);
   long desvio = DesvioDoServidor();
   for(int l = 0; l < total; l++)
     {
      string campos[];
      int n = StringSplit(linhas[l], ';', campos);
      if(n < 4)
         continue;   // linha danificada: so ela se perde
      // o identificador so vale no servidor da conta: a memoria das outras
      // contas do terminal volta ao arquivo como estava (linhas sem conta
      // vem de antes dela e ficam com a conta de agora)
      if(n > 10 && StringToInteger(campos[10]) != g_conta)
        {
         int o = ArraySize(g_outras);
         ArrayResize(g_outras, o + 1, 16);
         g_outras[o] = linhas[l];
         continue;
        }
      // sem o desvio na abertura (linhas de antes dele) ou com ele ilegivel: o que o monitor
      // sabe dele
      long abertura = StringToInteger(campos[3]);
      long na_abertura = 0;
      if(n <= 11 || !DesvioLido(campos[11], na_abertura))
         na_abertura = DesvioNaAbertura(abertura, desvio);
      int k = Insere(StringToInteger(campos[0]), StringToDouble(campos[1]), abertura,
                     n > 4 ? StringToDouble(campos[4]) : 0.0,
                     n > 5 ? (int)StringToInteger(campos[5]) : 0,
                     n > 6 ? (int)StringToInteger(campos[6]) : 0,
                     n > 7 ? StringToDouble(campos[7]) : 0.0,
                     n > 8 ? StringToDouble(campos[8]) : 0.0,
                     n > 9 ? (int)StringToInteger(campos[9]) : 0, na_abertura);
      g_rastros[k].sl_ultimo = StringToDouble(campos[2]);
     }
   // uma linha posterior da mesma posicao substitui a anterior
   int n = ArraySize(g_rastros);
   long chaves[];
   int indice[];
   ArrayResize(chaves, n);
   for(int i = 0; i < n; i++)
      chaves[i] = g_rastros[i].id;
   Ordena(chaves, indice);
   Rastro unicos[];
   ArrayResize(unicos, n);
   int u = 0;
   for(int i = 0; i < n; i++)
      if(i == n - 1 || chaves[indice[i + 1]] != chaves[indice[i]])
         unicos[u++] = g_rastros[indice[i]];
   ArrayResize(g_rastros, u);
   for(int i = 0; i < u; i++)
      g_rastros[i] = unicos[i];
  }

void SalvaStops()
  {
   if(!g_sujo)
      return;
   int arquivo = AbreTemporario(ARQ_STOPS);
   if(arquivo == INVALID_HANDLE)
      return;   // fica sujo: tenta de novo na proxima vez
   bool escrito = true;
   for(int i = 0; i < ArraySize(g_outras) && escrito; i++)
      escrito = EscreveUtf8(arquivo, g_outras[i] + "\n");
   for(int i = 0; i < ArraySize(g_rastros) && escrito; i++)
     {
      string linha = IntegerToString(g_rastros[i].id) + ";" +
                     Num(g_rastros[i].sl_inicial, 8) + ";" +
                     Num(g_rastros[i].sl_ultimo, 8) + ";" +
                     IntegerToString(g_rastros[i].abertura) + ";" +
                     Num(g_rastros[i].tp, 8) + ";" +
                     IntegerToString(g_rastros[i].sl_mudancas) + ";" +
                     IntegerToString(g_rastros[i].sl_afastamentos) + ";" +
                     Num(g_rastros[i].preco_ent, 8) + ";" +
                     Num(g_rastros[i].saldo_abertura, 2) + ";" +
                     IntegerToString(g_rastros[i].posicoes_abertas) + ";" +
                     IntegerToString(g_conta) + ";" +
                     IntegerToString(g_rastros[i].desvio) + "\n";
      escrito = EscreveUtf8(arquivo, linha);
     }
   if(Conclui(arquivo, ARQ_STOPS, escrito))
      g_sujo = false;
  }

//--- anota stop e alvo das posicoes abertas
void FotografaStops()
  {
   datetime agora = TimeCurrent();
   long desvio = DesvioDoServidor();
   int total = PositionsTotal();
   for(int i = total - 1; i >= 0; i--)
     {
      ulong ticket = PositionGetTicket(i);
      if(ticket == 0 || !PositionSelectByTicket(ticket))
         continue;
      long   id       = PositionGetInteger(POSITION_IDENTIFIER);
      double sl       = PositionGetDouble(POSITION_SL);
      double tp       = PositionGetDouble(POSITION_TP);
      long   aberta   = PositionGetInteger(POSITION_TIME);
      double preco    = PositionGetDouble(POSITION_PRICE_OPEN);
      int k = Acha(id);
      if(k < 0)
        {
         Insere(id, sl, aberta, tp, 0, 0, preco, AccountInfoDouble(ACCOUNT_BALANCE),
                MathMax(total - 1, 0), DesvioNaAbertura(aberta, desvio));
         g_sujo = true;
         continue;
        }
      // muitos mandam o stop numa segunda ordem logo depois de abrir a mercado. O
      // tempo desde a abertura, no relogio do servidor, desconta a hora que ele
      // adiantou ou atrasou (horario de verao) desde que a posicao abriu, com ou
      // sem o terminal reiniciado no meio
      long decorrido = (long)agora - g_rastros[k].abertura - (desvio - g_rastros[k].desvio);
      if(g_rastros[k].sl_inicial == 0 && sl != 0 && decorrido <= CARENCIA)
        {
         g_rastros[k].sl_inicial = sl;
         g_sujo = true;
        }
      if(sl != g_rastros[k].sl_ultimo)
        {
         // tirar ou por o stop fica anotado mas nao conta como mudanca
         if(g_rastros[k].sl_ultimo != 0 && sl != 0 && g_rastros[k].preco_ent != 0)
           {
            g_rastros[k].sl_mudancas++;
            if(MathAbs(sl - g_rastros[k].preco_ent) > MathAbs(g_rastros[k].sl_ultimo - g_rastros[k].preco_ent))
               g_rastros[k].sl_afastamentos++;
           }
         g_rastros[k].sl_ultimo = sl;
         g_sujo = true;
        }
      if(tp != g_rastros[k].tp)
        {
         g_rastros[k].tp = tp;
         g_sujo = true;
        }
     }
  }

//+------------------------------------------------------------------+
//| Aviso no grafico                                                 |
//+------------------------------------------------------------------+
void DesenhaAviso(const int gravadas)
  {
   if(ObjectFind(0, AVISO) < 0)
     {
      ObjectCreate(0, AVISO, OBJ_LABEL, 0, 0, 0);
      ObjectSetInteger(0, AVISO, OBJPROP_CORNER, CORNER_LEFT_UPPER);
      ObjectSetInteger(0, AVISO, OBJPROP_XDISTANCE, 12);
      ObjectSetInteger(0, AVISO, OBJPROP_YDISTANCE, 18);
      ObjectSetInteger(0, AVISO, OBJPROP_FONTSIZE, 9);
      ObjectSetInteger(0, AVISO, OBJPROP_COLOR, C'57,135,229');
      ObjectSetInteger(0, AVISO, OBJPROP_SELECTABLE, false);
     }
   ObjectSetString(0, AVISO, OBJPROP_TEXT,
                   StringFormat("CADRIX Vuro ativo — %d operações enviadas ao aplicativo (%s)",
                                gravadas, TimeToString(TimeCurrent(), TIME_MINUTES)));
   ChartRedraw(0);
  }

//+------------------------------------------------------------------+
//| Historico                                                        |
//+------------------------------------------------------------------+
string Cabecalho()
  {
   return "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;" +
          "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;" +
          "sl_afastamentos;saldo_abertura;posicoes_abertas\n";
  }

string Minutos(const long segundos)
  {
   return IntegerToString(EmMinutos(segundos));
  }

void GravaConta()
  {
   SalvaRelogios();
   int arquivo = AbreTemporario(ARQ_CONTA);
   if(arquivo == INVALID_HANDLE)
      return;
   // a hora estimada do servidor, nao a da ultima cotacao: vale com o mercado fechado
   long servidor = (long)TimeTradeServer();
   long local    = (long)TimeLocal();
   long utc      = (long)TimeGMT();
   long distancia = EmMinutos(servidor - local);
   AnotaDistancia((datetime)servidor, distancia);
   bool real = AccountInfoInteger(ACCOUNT_TRADE_MODE) == ACCOUNT_TRADE_MODE_REAL;
   g_conta_gravada = IntegerToString(AccountInfoInteger(ACCOUNT_LOGIN));
   g_servidor_gravado = Limpa(AccountInfoString(ACCOUNT_SERVER));
   g_fuso_gravado = Minutos(servidor - utc);
   g_historico_gravado = HistoricoDasDistancias();
   string texto = "campo;valor\n" +
                  "ea_versao;4\n" +
                  "conta;" + g_conta_gravada + "\n" +
                  "servidor_menos_local_min;" + IntegerToString(distancia) + "\n" +
                  "fuso_servidor_min;" + g_fuso_gravado + "\n" +
                  "fuso_local_min;" + Minutos(local - utc) + "\n" +
                  "corretora;" + Limpa(AccountInfoString(ACCOUNT_COMPANY)) + "\n" +
                  "servidor;" + g_servidor_gravado + "\n" +
                  "titular;" + Limpa(AccountInfoString(ACCOUNT_NAME)) + "\n" +
                  "moeda;" + Limpa(AccountInfoString(ACCOUNT_CURRENCY)) + "\n" +
                  "saldo;" + Num(AccountInfoDouble(ACCOUNT_BALANCE), 2) + "\n" +
                  "patrimonio;" + Num(AccountInfoDouble(ACCOUNT_EQUITY), 2) + "\n" +
                  "demo;" + (real ? "nao" : "sim") + "\n" +
                  "atualizado;" + Quando(TimeCurrent()) + "\n" +
                  "servidor_menos_local_historico;" + g_historico_gravado + "\n";
   Conclui(arquivo, ARQ_CONTA, EscreveUtf8(arquivo, texto));
  }

//--- uma operacao fechada: os negocios de uma posicao, ou, numa conta netting,
//--- os de um lado dela (uma inversao fecha um lado e abre o outro no mesmo
//--- identificador)
struct Fechada
  {
   bool              tem_entrada;
   bool              tem_saida;
   datetime          abertura;
   datetime          fechamento;
   long              tipo;
   long              magic;
   string            simbolo;
   string            comentario;
   double            vol_ent;
   double            soma_ent;
   double            vol_sai;
   double            soma_sai;
   double            lucro;
   double            comissao;
   double            swap;
  };

void Inicia(Fechada &f)
  {
   f.tem_entrada = false;
   f.tem_saida   = false;
   f.abertura    = 0;
   f.fechamento  = 0;
   f.tipo        = DEAL_TYPE_BUY;
   f.magic       = 0;
   f.simbolo     = "";
   f.comentario  = "";
   f.vol_ent = 0;
   f.soma_ent = 0;
   f.vol_sai = 0;
   f.soma_sai = 0;
   f.lucro = 0;
   f.comissao = 0;
   f.swap = 0;
  }

void Entrada(Fechada &f, const Negocio &n, const double volume)
  {
   if(!f.tem_entrada || n.quando < f.abertura)
     {
      f.abertura   = n.quando;
      f.tipo       = n.tipo;
      f.magic      = n.magic;
      f.comentario = n.comentario;
     }
   f.tem_entrada = true;
   f.vol_ent  += volume;
   f.soma_ent += volume * n.preco;
  }

void Saida(Fechada &f, const Negocio &n, const double volume)
  {
   if(n.quando > f.fechamento)
      f.fechamento = n.quando;
   // o nome de quando ela fechou: se a corretora renomeou o ativo com ela
   // aberta, e' por ele que as casas e o valor do ponto ainda se acham
   f.simbolo = n.simbolo;
   f.tem_saida = true;
   f.vol_sai  += volume;
   f.soma_sai += volume * n.preco;
  }

//--- a linha de posicoes.csv; sem a memoria, as colunas de stop ficam vazias
string Linha(const long id, const Fechada &f, const int r)
  {
   int casas = (int)SymbolInfoInteger(f.simbolo, SYMBOL_DIGITS);
   double tamanho_tick = SymbolInfoDouble(f.simbolo, SYMBOL_TRADE_TICK_SIZE);
   // um ativo que a corretora retirou nao diz mais as casas: 8, como em
   // stops.csv, para nenhum preco perder digitos
   if(casas <= 0)
      casas = tamanho_tick > 0 ? 5 : 8;
   double valor_ponto = tamanho_tick > 0 ? SymbolInfoDouble(f.simbolo, SYMBOL_TRADE_TICK_VALUE) / tamanho_tick : 0;
   double preco_ent = f.vol_ent > 0 ? f.soma_ent / f.vol_ent : 0;
   double preco_sai = f.vol_sai > 0 ? f.soma_sai / f.vol_sai : 0;

   string linha = IntegerToString(id) + ";" + Quando(f.abertura) + ";" + Quando(f.fechamento) + ";" +
                  Limpa(f.simbolo) + ";" + (f.tipo == DEAL_TYPE_BUY ? "buy" : "sell") + ";" +
                  Volume(f.vol_ent) + ";" + Num(preco_ent, casas) + ";" + Num(preco_sai, casas) + ";" +
                  Num(f.lucro, 2) + ";" + Num(f.comissao, 2) + ";" + Num(f.swap, 2) + ";" +
                  IntegerToString(f.magic) + ";" + Limpa(f.comentario) + ";";
   // coluna vazia: o monitor nunca viu a posicao aberta (diferente de um stop 0)
   if(r < 0)
      linha += ";;" + Num(valor_ponto, 6) + ";;;;;";
   else
      linha += Num(g_rastros[r].sl_inicial, casas) + ";" +
               Num(g_rastros[r].sl_ultimo, casas) + ";" +
               Num(valor_ponto, 6) + ";" +
               (g_rastros[r].tp != 0 ? Num(g_rastros[r].tp, casas) : "") + ";" +
               IntegerToString(g_rastros[r].sl_mudancas) + ";" +
               IntegerToString(g_rastros[r].sl_afastamentos) + ";" +
               (g_rastros[r].saldo_abertura > 0 ? Num(g_rastros[r].saldo_abertura, 2) : "") + ";" +
               IntegerToString(g_rastros[r].posicoes_abertas);
   return linha + "\n";
  }

//--- acrescenta os negocios de compra e venda da selecao feita, de n em diante;
//--- com limite, so os anteriores a ele
int Coleta(Negocio &negocios[], int n, const datetime limite)
  {
   int total = HistoryDealsTotal();
   ArrayResize(negocios, n + MathMax(total, 0));
   for(int i = 0; i < total; i++)
     {
      ulong ticket = HistoryDealGetTicket(i);
      if(ticket == 0)
         continue;
      long tipo = HistoryDealGetInteger(ticket, DEAL_TYPE);
      if(tipo != DEAL_TYPE_BUY && tipo != DEAL_TYPE_SELL)
         continue;   // deposito, credito, correcao...
      long posicao = HistoryDealGetInteger(ticket, DEAL_POSITION_ID);
      if(posicao == 0)
         continue;
      datetime quando = (datetime)HistoryDealGetInteger(ticket, DEAL_TIME);
      if(limite > 0 && quando >= limite)
         continue;
      negocios[n].ticket     = (long)ticket;
      negocios[n].posicao    = posicao;
      negocios[n].quando     = quando;
      negocios[n].magic      = HistoryDealGetInteger(ticket, DEAL_MAGIC);
      negocios[n].tipo       = tipo;
      negocios[n].entrada    = HistoryDealGetInteger(ticket, DEAL_ENTRY);
      negocios[n].volume     = HistoryDealGetDouble(ticket, DEAL_VOLUME);
      negocios[n].preco      = HistoryDealGetDouble(ticket, DEAL_PRICE);
      negocios[n].lucro      = HistoryDealGetDouble(ticket, DEAL_PROFIT);
      // as taxas por negocio entram na comissao
      negocios[n].comissao   = HistoryDealGetDouble(ticket, DEAL_COMMISSION) +
                               HistoryDealGetDouble(ticket, DEAL_FEE);
      negocios[n].swap       = HistoryDealGetDouble(ticket, DEAL_SWAP);
      negocios[n].simbolo    = HistoryDealGetString(ticket, DEAL_SYMBOL);
      negocios[n].comentario = HistoryDealGetString(ticket, DEAL_COMMENT);
      n++;
     }
   ArrayResize(negocios, n);
   return n;
  }

//--- os negocios de uma posicao a deixam zerada, se fechou, ou com o volume
//--- aberto agora (vendido < 0); quando os do periodo nao chegam la', parte
//--- dela ficou antes do periodo (numa conta netting, uma entrada no periodo
//--- nao quer dizer que ela comecou ali). De uma posicao aberta so' se escreve
//--- o lado que uma inversao ja' fechou
bool ComecaAntes(const Negocio &negocios[], const int &indice[], const int inicio, const int fim,
                 const bool aberta, const double volume_aberto)
  {
   double saldo = 0;
   bool inversao = false;
   for(int k = inicio; k < fim; k++)
     {
      int d = indice[k];
      saldo += negocios[d].tipo == DEAL_TYPE_BUY ? negocios[d].volume : -negocios[d].volume;
      inversao = inversao || negocios[d].entrada == DEAL_ENTRY_INOUT;
     }
   if(aberta && !inversao)
      return false;
   return MathAbs(saldo - volume_aberto) > 1e-9;
  }

//--- os negocios de cada posicao juntos, na ordem em que o servidor os fez (o
//--- ticket cresce com eles): a selecao nao os entrega em ordem, a hora pode
//--- ser a mesma, e volta atras quando o servidor atrasa o relogio
void OrdenaNegocios(const Negocio &negocios[], const int n, long &chaves[], int &indice[])
  {
   long tickets[];
   ArrayResize(chaves, n);
   ArrayResize(tickets, n);
   for(int i = 0; i < n; i++)
     {
      chaves[i]  = negocios[i].posicao;
      tickets[i] = negocios[i].ticket;
     }
   Ordena(chaves, tickets, indice);
  }

void GravaHistorico()
  {
   datetime agora = TimeCurrent();
   int anos = (int)MathMax(1, MathMin(20, AnosDeHistorico));
   datetime de = (datetime)((long)agora - (long)anos * 365 * 86400);
   datetime ate = (datetime)((long)agora + 86400);
   if(!HistorySelect(de, ate))
     {
      Print("CadrixMonitor: nao consegui ler o historico");
      return;
     }
   Negocio negocios[];
   int n = Coleta(negocios, 0, 0);

   // posicoes ainda abertas (fechadas so em parte) ficam de fora
   int total_abertas = PositionsTotal();
   long abertas[];
   double volumes_abertos[];
   int ordem_abertas[];
   ArrayResize(abertas, total_abertas);
   ArrayResize(volumes_abertos, total_abertas);
   for(int i = 0; i < total_abertas; i++)
     {
      ulong ticket = PositionGetTicket(i);
      bool vista = ticket != 0 && PositionSelectByTicket(ticket);
      abertas[i] = vista ? PositionGetInteger(POSITION_IDENTIFIER) : 0;
      volumes_abertos[i] = !vista ? 0 : PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY ?
                           PositionGetDouble(POSITION_VOLUME) : -PositionGetDouble(POSITION_VOLUME);
     }
   Ordena(abertas, ordem_abertas);

   long chaves[];
   int indice[];
   OrdenaNegocios(negocios, n, chaves, indice);

   // uma posicao fechada no periodo entra inteira: o que dela ficou antes do
   // periodo (a entrada de um ano atras) e' buscado pelo seu identificador
   long antigas[];
   int m = 0;
   int corrida = 0;
   while(corrida < n)
     {
      long id = chaves[indice[corrida]];
      int depois = corrida;
      while(depois < n && chaves[indice[depois]] == id)
         depois++;
      int a = Busca(abertas, ordem_abertas, id);
      if(ComecaAntes(negocios, indice, corrida, depois, a >= 0, a >= 0 ? volumes_abertos[a] : 0))
        {
         ArrayResize(antigas, m + 1, 16);
         antigas[m++] = id;
        }
      corrida = depois;
     }
   if(m > 0)
     {
      n = 0;
      ArrayResize(negocios, 0);
      // sem a parte antiga a posicao sairia errada: a proxima vez tenta de novo
      for(int i = 0; i < m; i++)
        {
         if(!HistorySelectByPosition(antigas[i]))
           {
            Print("CadrixMonitor: nao consegui ler o historico");
            return;
           }
         n = Coleta(negocios, n, de);
        }
      if(!HistorySelect(de, ate))
        {
         Print("CadrixMonitor: nao consegui ler o historico");
         return;
        }
      n = Coleta(negocios, n, 0);
      OrdenaNegocios(negocios, n, chaves, indice);
     }

   // a memoria de stops, ordenada uma vez para a busca por metades
   int total_rastros = ArraySize(g_rastros);
   long ids[];
   int ordem_ids[];
   ArrayResize(ids, total_rastros);
   for(int i = 0; i < total_rastros; i++)
      ids[i] = g_rastros[i].id;
   Ordena(ids, ordem_ids);

   int arquivo = AbreTemporario(ARQ_POS);
   if(arquivo == INVALID_HANDLE)
      return;
   bool escrito = EscreveUtf8(arquivo, Cabecalho());

   int gravadas = 0;
   int inicio = 0;
   while(inicio < n && escrito)
     {
      long id = chaves[indice[inicio]];
      int fim = inicio;
      while(fim < n && chaves[indice[fim]] == id)
         fim++;
      bool aberta = Busca(abertas, ordem_abertas, id) >= 0;

      Fechada f;
      Inicia(f);
      int inversoes = 0;
      double volume_aberto = 0;
      for(int k = inicio; k < fim && escrito; k++)
        {
         int d = indice[k];
         long entrada = negocios[d].entrada;
         double volume = negocios[d].volume;
         if(entrada == DEAL_ENTRY_IN)
           {
            Entrada(f, negocios[d], volume);
            f.lucro    += negocios[d].lucro;
            f.comissao += negocios[d].comissao;
            f.swap     += negocios[d].swap;
            volume_aberto += volume;
           }
         else
            if(entrada == DEAL_ENTRY_INOUT && f.tem_entrada && volume > volume_aberto + 1e-9)
              {
               // inversao: so o volume aberto sai; o resto abre o outro lado
               double parte = volume_aberto / volume;
               Saida(f, negocios[d], volume_aberto);
               f.lucro    += negocios[d].lucro;
               f.comissao += negocios[d].comissao * parte;
               f.swap     += negocios[d].swap;
               escrito = EscreveUtf8(arquivo, Linha(id, f, -1));
               gravadas++;
               inversoes++;
               Inicia(f);
               volume_aberto = volume - volume_aberto;
               Entrada(f, negocios[d], volume_aberto);
               f.comissao += negocios[d].comissao * (1 - parte);
              }
            else
              {
               // saida, fechamento por oposta, ou o resto de uma inversao
               Saida(f, negocios[d], volume);
               f.lucro    += negocios[d].lucro;
               f.comissao += negocios[d].comissao;
               f.swap     += negocios[d].swap;
               volume_aberto -= volume;
              }
        }
      inicio = fim;
      // ainda aberta, ou aberta antes do periodo lido
      if(aberta || !f.tem_entrada || !f.tem_saida || !escrito)
         continue;
      // a memoria segue o identificador, que a inversao mantem: ela mistura os
      // dois lados, e nenhum deles a recebe
      int r = inversoes == 0 ? Busca(ids, ordem_ids, id) : -1;
      escrito = EscreveUtf8(arquivo, Linha(id, f, r));
      gravadas++;
     }
   if(!Conclui(arquivo, ARQ_POS, escrito))
      return;   // a proxima vez do timer tenta de novo
   GravaConta();

   g_ultima_gravacao = TimeGMT();
   g_negocio_novo = false;
   Print("CadrixMonitor: ", gravadas, " operacoes gravadas em ", ARQ_POS);
   if(MostrarPainelNoGrafico)
      DesenhaAviso(gravadas);
  }

//+------------------------------------------------------------------+
//| Eventos do terminal                                              |
//+------------------------------------------------------------------+
int OnInit()
  {
   if(!FolderCreate(PASTA))
      Print("CadrixMonitor: pasta ", PASTA, " ja' existe ou nao pode ser criada");
   CarregaStops();
   FotografaStops();
   // as posicoes que abriram com o monitor parado ja' foram vistas
   g_tem_desvio_anterior = false;
   GravaHistorico();
   SalvaStops();
   EventSetTimer(5);
   Print("CadrixMonitor iniciado. Ele apenas LE a conta — nao opera e nao envia nada.");
   return INIT_SUCCEEDED;
  }

void OnTimer()
  {
   FotografaStops();
   // no relogio do computador: com o mercado fechado a hora do servidor para,
   // e o aplicativo julga o monitor pela idade de posicoes.csv (um relogio
   // atrasado a mao deixa a ultima gravacao no futuro: vale como vencida). Um
   // negocio que ficou sem gravar (a gravacao falhou, ou o evento de
   // negociacao veio antes dele) e' gravado ja'
   long desde = (long)TimeGMT() - (long)g_ultima_gravacao;
   if(g_negocio_novo || desde < 0 || desde >= SegundosEntreGravacoes)
      GravaHistorico();
   SalvaStops();
  }

//--- so' um negocio muda o historico. Mudar stop ou alvo (um robo que arrasta
//--- o stop o faz a cada poucos segundos) so' muda a memoria de stops, que o
//--- timer grava em ate' 5 segundos
void OnTradeTransaction(const MqlTradeTransaction &trans, const MqlTradeRequest &request,
                        const MqlTradeResult &result)
  {
   if(trans.type == TRADE_TRANSACTION_DEAL_ADD)
      g_negocio_novo = true;
  }

void OnTrade()
  {
   FotografaStops();
   if(!g_negocio_novo)
      return;
   GravaHistorico();
   SalvaStops();
  }

void OnDeinit(const int reason)
  {
   EventKillTimer();
   SalvaStops();
   ObjectDelete(0, AVISO);
  }

void OnTick()
  {
  }
//+------------------------------------------------------------------+

//+------------------------------------------------------------------+
//| CadrixMonitor.mq5                                                |
//| Monitor do CADRIX Vuro para o MetaTrader 5.                      |
//|                                                                  |
//| Apenas LE a conta: nunca abre, fecha nem altera ordens ou        |
//| posicoes, nao usa a rede e nao le senhas. De tempos em tempos    |
//| anota o stop e o alvo das posicoes abertas (o historico do       |
//| terminal nao guarda o stop inicial nem as mudancas) e reescreve, |
//| na pasta MQL5\Files\CadrixMonitor do terminal:                   |
//|   posicoes.csv  as posicoes fechadas, lidas pelo aplicativo      |
//|   conta.csv     os dados da conta, lidos pelo aplicativo         |
//|   stops.csv     a memoria de stops entre reinicios do terminal   |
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
#define AVISO     "CadrixMonitorAviso"
#define CARENCIA  300   // segundos em que o primeiro stop ainda conta como inicial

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
  };

//--- um negocio de compra ou venda do historico
struct Negocio
  {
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
bool     g_sujo = false;            // a memoria mudou desde a ultima gravacao
datetime g_ultima_gravacao = 0;     // relogio do servidor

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

//--- grava o texto em UTF-8, sem o zero final
void EscreveUtf8(const int arquivo, const string texto)
  {
   uchar bytes[];
   int n = StringToCharArray(texto, bytes, 0, WHOLE_ARRAY, CP_UTF8);
   if(n > 1)
      FileWriteArray(arquivo, bytes, 0, n - 1);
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
           const double saldo, const int abertas)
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
   return n;
  }

void CarregaStops()
  {
   // lido inteiro e cortado em LF: o arquivo e' gravado com LF sozinho
   int arquivo = FileOpen(ARQ_STOPS, FILE_READ | FILE_BIN);
   if(arquivo == INVALID_HANDLE)
      return;
   uchar bytes[];
   uint lidos = FileReadArray(arquivo, bytes);
   FileClose(arquivo);
   if(lidos == 0)
      return;
   string linhas[];
   int total = StringSplit(CharArrayToString(bytes, 0, (int)lidos, CP_UTF8), '\n', linhas);
   for(int l = 0; l < total; l++)
     {
      string campos[];
      int n = StringSplit(linhas[l], ';', campos);
      if(n < 4)
         continue;   // linha danificada: so ela se perde
      int k = Insere(StringToInteger(campos[0]), StringToDouble(campos[1]),
                     StringToInteger(campos[3]),
                     n > 4 ? StringToDouble(campos[4]) : 0.0,
                     n > 5 ? (int)StringToInteger(campos[5]) : 0,
                     n > 6 ? (int)StringToInteger(campos[6]) : 0,
                     n > 7 ? StringToDouble(campos[7]) : 0.0,
                     n > 8 ? StringToDouble(campos[8]) : 0.0,
                     n > 9 ? (int)StringToInteger(campos[9]) : 0);
      g_rastros[k].sl_ultimo = StringToDouble(campos[2]);
     }
  }

void SalvaStops()
  {
   if(!g_sujo)
      return;
   int arquivo = FileOpen(ARQ_STOPS, FILE_WRITE | FILE_BIN);
   if(arquivo == INVALID_HANDLE)
      return;   // fica sujo: tenta de novo na proxima vez
   for(int i = 0; i < ArraySize(g_rastros); i++)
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
                     IntegerToString(g_rastros[i].posicoes_abertas) + "\n";
      EscreveUtf8(arquivo, linha);
     }
   FileClose(arquivo);
   g_sujo = false;
  }

//--- anota stop e alvo das posicoes abertas
void FotografaStops()
  {
   datetime agora = TimeCurrent();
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
         // o alvo entra na proxima observacao
         Insere(id, sl, aberta, 0.0, 0, 0, preco, AccountInfoDouble(ACCOUNT_BALANCE),
                MathMax(total - 1, 0));
         g_sujo = true;
         continue;
        }
      // muitos mandam o stop numa segunda ordem logo depois de abrir a mercado
      if(g_rastros[k].sl_inicial == 0 && sl != 0 && (long)agora - g_rastros[k].abertura <= CARENCIA)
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
//--- quicksort do indice pela posicao: os negocios de uma posicao ficam juntos
void OrdenaPorChave(int &indice[], const long &chaves[], int esquerda, int direita)
  {
   while(esquerda < direita)
     {
      long pivo = chaves[indice[(esquerda + direita) / 2]];
      int i = esquerda, j = direita;
      while(i <= j)
        {
         while(chaves[indice[i]] < pivo)
            i++;
         while(chaves[indice[j]] > pivo)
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
         OrdenaPorChave(indice, chaves, esquerda, j);
         esquerda = i;
        }
      else
        {
         OrdenaPorChave(indice, chaves, i, direita);
         direita = j;
        }
     }
  }

string Cabecalho()
  {
   return "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;" +
          "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;" +
          "sl_afastamentos;saldo_abertura;posicoes_abertas\n";
  }

void GravaConta()
  {
   int arquivo = FileOpen(ARQ_CONTA, FILE_WRITE | FILE_BIN);
   if(arquivo == INVALID_HANDLE)
      return;
   // a hora estimada do servidor, nao a da ultima cotacao: vale com o mercado fechado
   long servidor = (long)TimeTradeServer();
   long local    = (long)TimeLocal();
   long utc      = (long)TimeGMT();
   bool real = AccountInfoInteger(ACCOUNT_TRADE_MODE) == ACCOUNT_TRADE_MODE_REAL;
   string texto = "campo;valor\n" +
                  "ea_versao;4\n" +
                  "conta;" + IntegerToString(AccountInfoInteger(ACCOUNT_LOGIN)) + "\n" +
                  "servidor_menos_local_min;" + IntegerToString((servidor - local) / 60) + "\n" +
                  "fuso_servidor_min;" + IntegerToString((servidor - utc) / 60) + "\n" +
                  "fuso_local_min;" + IntegerToString((local - utc) / 60) + "\n" +
                  "corretora;" + Limpa(AccountInfoString(ACCOUNT_COMPANY)) + "\n" +
                  "servidor;" + Limpa(AccountInfoString(ACCOUNT_SERVER)) + "\n" +
                  "titular;" + Limpa(AccountInfoString(ACCOUNT_NAME)) + "\n" +
                  "moeda;" + Limpa(AccountInfoString(ACCOUNT_CURRENCY)) + "\n" +
                  "saldo;" + Num(AccountInfoDouble(ACCOUNT_BALANCE), 2) + "\n" +
                  "patrimonio;" + Num(AccountInfoDouble(ACCOUNT_EQUITY), 2) + "\n" +
                  "demo;" + (real ? "nao" : "sim") + "\n" +
                  "atualizado;" + Quando(TimeCurrent()) + "\n";
   EscreveUtf8(arquivo, texto);
   FileClose(arquivo);
  }

void GravaHistorico()
  {
   datetime agora = TimeCurrent();
   datetime de = (datetime)((long)agora - (long)AnosDeHistorico * 365 * 86400);
   if(!HistorySelect(de, (datetime)((long)agora + 86400)))
     {
      Print("CadrixMonitor: nao consegui ler o historico");
      return;
     }
   int total = HistoryDealsTotal();
   if(total <= 0)
     {
      Print("CadrixMonitor: historico vazio");
      return;
     }

   Negocio negocios[];
   ArrayResize(negocios, total);
   int n = 0;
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
      negocios[n].posicao    = posicao;
      negocios[n].quando     = (datetime)HistoryDealGetInteger(ticket, DEAL_TIME);
      negocios[n].magic      = HistoryDealGetInteger(ticket, DEAL_MAGIC);
      negocios[n].tipo       = tipo;
      negocios[n].entrada    = HistoryDealGetInteger(ticket, DEAL_ENTRY);
      negocios[n].volume     = HistoryDealGetDouble(ticket, DEAL_VOLUME);
      negocios[n].preco      = HistoryDealGetDouble(ticket, DEAL_PRICE);
      negocios[n].lucro      = HistoryDealGetDouble(ticket, DEAL_PROFIT);
      negocios[n].comissao   = HistoryDealGetDouble(ticket, DEAL_COMMISSION);
      negocios[n].swap       = HistoryDealGetDouble(ticket, DEAL_SWAP);
      negocios[n].simbolo    = HistoryDealGetString(ticket, DEAL_SYMBOL);
      negocios[n].comentario = HistoryDealGetString(ticket, DEAL_COMMENT);
      n++;
     }
   if(n == 0)
     {
      Print("CadrixMonitor: nenhuma operacao no periodo");
      return;
     }

   long chaves[];
   int indice[];
   ArrayResize(chaves, n);
   ArrayResize(indice, n);
   for(int i = 0; i < n; i++)
     {
      chaves[i] = negocios[i].posicao;
      indice[i] = i;
     }
   OrdenaPorChave(indice, chaves, 0, n - 1);

   int arquivo = FileOpen(ARQ_POS, FILE_WRITE | FILE_BIN);
   if(arquivo == INVALID_HANDLE)
     {
      Print("CadrixMonitor: nao consegui escrever ", ARQ_POS);
      return;
     }
   EscreveUtf8(arquivo, Cabecalho());

   int gravadas = 0;
   int inicio = 0;
   while(inicio < n)
     {
      long id = chaves[indice[inicio]];
      int fim = inicio;
      while(fim < n && chaves[indice[fim]] == id)
         fim++;

      double lucro = 0, comissao = 0, swap = 0;
      bool   tem_entrada = false, tem_saida = false;
      datetime abertura = 0, fechamento = 0;
      long   tipo = DEAL_TYPE_BUY, magic = 0;
      string simbolo = "", simbolo_saida = "", comentario = "";
      double vol_ent = 0, soma_ent = 0, vol_sai = 0, soma_sai = 0;
      for(int k = inicio; k < fim; k++)
        {
         int d = indice[k];
         lucro    += negocios[d].lucro;
         comissao += negocios[d].comissao;
         swap     += negocios[d].swap;
         if(negocios[d].entrada == DEAL_ENTRY_IN)
           {
            if(!tem_entrada || negocios[d].quando < abertura)
              {
               abertura   = negocios[d].quando;
               tipo       = negocios[d].tipo;
               magic      = negocios[d].magic;
               simbolo    = negocios[d].simbolo;
               comentario = negocios[d].comentario;
              }
            tem_entrada = true;
            vol_ent  += negocios[d].volume;
            soma_ent += negocios[d].volume * negocios[d].preco;
           }
         else
           {
            // saida, inversao ou fechamento por oposta
            if(negocios[d].quando > fechamento)
               fechamento = negocios[d].quando;
            if(simbolo_saida == "")
               simbolo_saida = negocios[d].simbolo;
            tem_saida = true;
            vol_sai  += negocios[d].volume;
            soma_sai += negocios[d].volume * negocios[d].preco;
           }
        }
      inicio = fim;
      // ainda aberta, ou aberta antes do periodo lido
      if(!tem_entrada || !tem_saida)
         continue;
      if(simbolo == "")
         simbolo = simbolo_saida;

      int casas = (int)SymbolInfoInteger(simbolo, SYMBOL_DIGITS);
      if(casas <= 0)
         casas = 5;
      double tamanho_tick = SymbolInfoDouble(simbolo, SYMBOL_TRADE_TICK_SIZE);
      double valor_ponto = tamanho_tick > 0 ? SymbolInfoDouble(simbolo, SYMBOL_TRADE_TICK_VALUE) / tamanho_tick : 0;
      double preco_ent = vol_ent > 0 ? soma_ent / vol_ent : 0;
      double preco_sai = vol_sai > 0 ? soma_sai / vol_sai : 0;

      string linha = IntegerToString(id) + ";" + Quando(abertura) + ";" + Quando(fechamento) + ";" +
                     simbolo + ";" + (tipo == DEAL_TYPE_BUY ? "buy" : "sell") + ";" +
                     Num(vol_ent, 2) + ";" + Num(preco_ent, casas) + ";" + Num(preco_sai, casas) + ";" +
                     Num(lucro, 2) + ";" + Num(comissao, 2) + ";" + Num(swap, 2) + ";" +
                     IntegerToString(magic) + ";" + Limpa(comentario) + ";";
      // coluna vazia: o monitor nunca viu a posicao aberta (diferente de um stop 0)
      int r = Acha(id);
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
      EscreveUtf8(arquivo, linha + "\n");
      gravadas++;
     }
   FileClose(arquivo);
   GravaConta();

   g_ultima_gravacao = TimeCurrent();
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
   GravaHistorico();
   SalvaStops();
   EventSetTimer(5);
   Print("CadrixMonitor iniciado. Ele apenas LE a conta — nao opera e nao envia nada.");
   return INIT_SUCCEEDED;
  }

void OnTimer()
  {
   FotografaStops();
   if((long)TimeCurrent() - (long)g_ultima_gravacao >= SegundosEntreGravacoes)
     {
      GravaHistorico();
      SalvaStops();
     }
  }

void OnTrade()
  {
   FotografaStops();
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

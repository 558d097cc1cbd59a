// CadrixMonitor for cTrader: the monitor of CADRIX Vuro.
//
// It only READS the account: it never places, closes or changes an order or a position, has no
// access rights (so no network and no folder outside its own data folder) and reads no
// credentials. Every few seconds it notes the stop loss and take profit of the open positions
// (the history keeps neither the first stop nor its changes) and, at a slower pace, rewrites in
// its data folder, one folder per account (contas\<broker>-<account>):
//   posicoes.csv    the closed positions, read by the program
//   conta.csv       the account facts, read by the program, with the distances between the
//                   server's clock and the computer's that the cBot has seen and since when
//   stops.csv       the stop memory between restarts
//   diagnostico.txt checks for whoever supports the user; the program does not read it
// Files in UTF-8 without byte-order mark, LF line ends, ';' between fields, numbers in the
// invariant culture, times in UTC. Data format 4, the same as the MetaTrader 5 monitor's.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;
using cAlgo.API;
using cAlgo.API.Internals;

namespace cAlgo.Robots
{
    [Robot(TimeZone = TimeZones.UTC, AccessRights = AccessRights.None)]
    public class CadrixMonitor : Robot
    {
        [Parameter("Segundos entre gravações", DefaultValue = 60, MinValue = 10)]
        public int SegundosEntreGravacoes { get; set; }

        [Parameter("Anos de histórico", DefaultValue = 5, MinValue = 1, MaxValue = 20)]
        public int AnosDeHistorico { get; set; }

        [Parameter("Mostrar aviso no gráfico", DefaultValue = true)]
        public bool MostrarAviso { get; set; }

        private const int FORMATO = 4;
        private const string ROBO_VERSAO = "1.0";
        private const string AVISO = "CadrixMonitorAviso";
        private const long CARENCIA = 300;  // seconds in which the first stop still counts as initial
        private const int DISTANCIAS = 50;  // distances between the clocks kept, the newest
        private const long DISTANCIA_MAXIMA = 1560;  // minutes: two clocks are never more than 26 hours apart

        private static readonly CultureInfo Inv = CultureInfo.InvariantCulture;
        private static readonly DateTime Epoca = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        private static readonly UTF8Encoding Utf8SemBom = new UTF8Encoding(false);

        // The stop memory of one position.
        private class Rastro
        {
            public long Id;
            public double SlInicial;
            public double SlUltimo;
            public long Abertura;  // entry time, seconds since 1970 (UTC)
            public double Tp;
            public int SlMudancas;
            public int SlAfastamentos;
            public double PrecoEnt;
            public double SaldoAbertura;
            public int PosicoesAbertas;
        }

        // What is known of a symbol, looked up once per name. One the broker removed tells no
        // digits: its prices keep 8, as stops.csv does, so none loses a digit.
        private class InfoAtivo
        {
            public int Casas = 8;
            public double ValorPonto;
        }

        private readonly Dictionary<long, Rastro> _rastros = new Dictionary<long, Rastro>();
        // The distances (server clock minus the computer's, in minutes) seen on this account and
        // since when (server time, UTC), oldest first.
        private readonly List<KeyValuePair<DateTime, long>> _distancias = new List<KeyValuePair<DateTime, long>>();
        private bool _sujo;
        private DateTime _ultimaGravacao = DateTime.MinValue;  // computer's UTC clock
        private string _pasta;

        protected override void OnStart()
        {
            _pasta = Path.Combine("contas", Slug(Account.BrokerName) + "-" + Account.Number.ToString(Inv));
            Seguro(() =>
            {
                Directory.CreateDirectory(_pasta);
                Print("CadrixMonitor: gravando em {0}", Path.GetFullPath(_pasta));
                CarregaDistancias();
                CarregaStops();
                FotografaStops();
                GravaHistorico();
                SalvaStops();
            });

            Positions.Opened += args => Seguro(() => { FotografaStops(); SalvaStops(); });
            Positions.Modified += args => Seguro(() => { FotografaStops(); SalvaStops(); });
            Positions.Closed += args => Seguro(() => { GravaHistorico(); SalvaStops(); });
            Timer.Start(5);
            Print("CadrixMonitor {0} iniciado. Ele apenas LÊ a conta — não opera e não envia nada.", ROBO_VERSAO);
        }

        protected override void OnTimer()
        {
            Seguro(() =>
            {
                FotografaStops();
                // A clock set back by hand leaves the last write in the future: it counts as due.
                var desde = (DateTime.UtcNow - _ultimaGravacao).TotalSeconds;
                if (desde < 0 || desde >= SegundosEntreGravacoes)
                {
                    GravaHistorico();
                    SalvaStops();
                }
            });
        }

        protected override void OnStop()
        {
            Seguro(SalvaStops);
            Seguro(() => Chart.RemoveObject(AVISO));
        }

        // An exception that escapes stops the cBot for good; one bad moment (the history being
        // updated, the chart closing) must not end the monitoring, so it is logged and the next
        // event tries again.
        private void Seguro(Action acao)
        {
            try
            {
                acao();
            }
            catch (Exception e)
            {
                Print("CadrixMonitor: erro: {0}", e.Message);
            }
        }

        // ---- texts ----

        // Letters and digits stay; anything else becomes '_'.
        private static string Slug(string nome)
        {
            var sb = new StringBuilder();
            foreach (var c in nome ?? "")
                sb.Append(char.IsLetterOrDigit(c) ? c : '_');
            return sb.Length == 0 ? "corretora" : sb.ToString();
        }

        private static string Limpa(string texto)
        {
            return (texto ?? "").Replace(';', ',').Replace('\r', ' ').Replace('\n', ' ');
        }

        private static string Quando(DateTime t)
        {
            return t.ToString("yyyy.MM.dd HH:mm:ss", Inv);
        }

        private static string Num(double valor, int casas)
        {
            return valor.ToString("F" + casas.ToString(Inv), Inv);
        }

        private static long Segundos(DateTime t)
        {
            return (long)Math.Floor((DateTime.SpecifyKind(t, DateTimeKind.Utc) - Epoca).TotalSeconds);
        }

        private static double LerNumero(string texto)
        {
            double valor;
            var limpo = (texto ?? "").Trim().Replace(',', '.');
            return double.TryParse(limpo, NumberStyles.Float, Inv, out valor) ? valor : 0;
        }

        private static long LerInteiro(string texto)
        {
            return (long)LerNumero(texto);
        }

        // The lines of one of its own files; none when it is missing or cannot be read. A line
        // that holds a NUL (bytes a crash never wrote) is lost alone, as the program loses it.
        private string[] Linhas(string nome)
        {
            var arquivo = Path.Combine(_pasta, nome);
            try
            {
                return File.Exists(arquivo)
                    ? File.ReadAllLines(arquivo, Utf8SemBom).Where(l => l.IndexOf('\0') < 0).ToArray()
                    : new string[0];
            }
            catch (Exception)
            {
                return new string[0];
            }
        }

        // Writes beside the final name and moves it into place, so a reader never meets half a file.
        // False when the file kept its previous content.
        private bool Grava(string nome, string texto)
        {
            var destino = Path.Combine(_pasta, nome);
            var temporario = destino + ".tmp";
            try
            {
                File.WriteAllText(temporario, texto, Utf8SemBom);
                // File.Replace is not among what the sandbox allows a robot without access rights.
                if (File.Exists(destino))
                    File.Delete(destino);
                File.Move(temporario, destino);
                return true;
            }
            catch (Exception e)
            {
                Print("CadrixMonitor: não consegui gravar {0}: {1}", nome, e.Message);
                return false;
            }
        }

        // ---- distances between the clocks ----

        // On this computer the distance changes with its zone (the server's clock is UTC): a
        // change of a quarter of an hour or more is noted, never reading jitter.
        private void AnotaDistancia(DateTime servidor, long minutos)
        {
            int n = _distancias.Count;
            if (n == 0 || Math.Abs(minutos - _distancias[n - 1].Value) >= 15)
                Acrescenta(servidor, minutos);
        }

        // A time not after the last one takes its place, as the program reads it; only the
        // newest are kept.
        private void Acrescenta(DateTime desde, long minutos)
        {
            int n = _distancias.Count;
            if (n > 0 && desde <= _distancias[n - 1].Key)
                _distancias.RemoveAt(n - 1);
            else if (n == DISTANCIAS)
                _distancias.RemoveAt(0);
            _distancias.Add(new KeyValuePair<DateTime, long>(desde, minutos));
        }

        private string HistoricoDasDistancias()
        {
            return string.Join(",", _distancias.Select(d => Quando(d.Key) + "=" + d.Value.ToString(Inv)));
        }

        // The list goes on from the last conta.csv when it is this account's; a list that does
        // not read starts a new one.
        private void CarregaDistancias()
        {
            _distancias.Clear();
            var campos = new Dictionary<string, string>();
            foreach (var linha in Linhas("conta.csv"))
            {
                var c = linha.Split(';');
                if (c.Length == 2)
                    campos[c[0]] = c[1];
            }
            string conta, historico;
            if (!campos.TryGetValue("conta", out conta) || conta != Account.Number.ToString(Inv) ||
                !campos.TryGetValue("servidor_menos_local_historico", out historico) || historico.Length == 0)
                return;
            foreach (var entrada in historico.Split(','))
            {
                var partes = entrada.Split('=');
                DateTime desde;
                long minutos;
                if (partes.Length != 2 ||
                    !DateTime.TryParseExact(partes[0], "yyyy.MM.dd HH:mm:ss", Inv,
                        DateTimeStyles.AssumeUniversal | DateTimeStyles.AdjustToUniversal, out desde) ||
                    !long.TryParse(partes[1], NumberStyles.AllowLeadingSign, Inv, out minutos) ||
                    minutos.ToString(Inv) != partes[1] ||
                    // Math.Abs of the smallest long throws, and the start would stop halfway
                    minutos < -DISTANCIA_MAXIMA || minutos > DISTANCIA_MAXIMA)
                {
                    _distancias.Clear();
                    return;
                }
                Acrescenta(desde, minutos);
            }
        }

        // ---- stop memory ----

        private void CarregaStops()
        {
            foreach (var linha in Linhas("stops.csv"))
            {
                var c = linha.Split(';');
                if (c.Length < 4)
                    continue;  // a damaged line loses only itself
                var r = new Rastro
                {
                    Id = LerInteiro(c[0]),
                    SlInicial = LerNumero(c[1]),
                    SlUltimo = LerNumero(c[2]),
                    Abertura = LerInteiro(c[3]),
                    Tp = c.Length > 4 ? LerNumero(c[4]) : 0,
                    SlMudancas = c.Length > 5 ? (int)LerInteiro(c[5]) : 0,
                    SlAfastamentos = c.Length > 6 ? (int)LerInteiro(c[6]) : 0,
                    PrecoEnt = c.Length > 7 ? LerNumero(c[7]) : 0,
                    SaldoAbertura = c.Length > 8 ? LerNumero(c[8]) : 0,
                    PosicoesAbertas = c.Length > 9 ? (int)LerInteiro(c[9]) : 0,
                };
                _rastros[r.Id] = r;  // a later line of the same position wins
            }
        }

        private void SalvaStops()
        {
            if (!_sujo)
                return;
            var sb = new StringBuilder();
            foreach (var r in _rastros.Values)
            {
                sb.Append(r.Id.ToString(Inv)).Append(';')
                  .Append(Num(r.SlInicial, 8)).Append(';')
                  .Append(Num(r.SlUltimo, 8)).Append(';')
                  .Append(r.Abertura.ToString(Inv)).Append(';')
                  .Append(Num(r.Tp, 8)).Append(';')
                  .Append(r.SlMudancas.ToString(Inv)).Append(';')
                  .Append(r.SlAfastamentos.ToString(Inv)).Append(';')
                  .Append(Num(r.PrecoEnt, 8)).Append(';')
                  .Append(Num(r.SaldoAbertura, 2)).Append(';')
                  .Append(r.PosicoesAbertas.ToString(Inv)).Append('\n');
            }
            // A memory that could not be saved stays dirty and is tried again next time.
            if (Grava("stops.csv", sb.ToString()))
                _sujo = false;
        }

        private void FotografaStops()
        {
            var agora = Segundos(Server.Time);
            foreach (var p in Positions)
            {
                double sl = p.StopLoss ?? 0;
                double tp = p.TakeProfit ?? 0;
                Rastro r;
                if (!_rastros.TryGetValue(p.Id, out r))
                {
                    _rastros[p.Id] = new Rastro
                    {
                        Id = p.Id,
                        SlInicial = sl,
                        SlUltimo = sl,
                        Abertura = Segundos(p.EntryTime),
                        Tp = tp,
                        PrecoEnt = p.EntryPrice,
                        SaldoAbertura = Account.Balance,
                        PosicoesAbertas = Math.Max(Positions.Count - 1, 0),
                    };
                    _sujo = true;
                    continue;
                }
                // Many send the stop in a second order right after opening at market.
                if (r.SlInicial == 0 && sl != 0 && agora - r.Abertura <= CARENCIA)
                {
                    r.SlInicial = sl;
                    _sujo = true;
                }
                if (sl != r.SlUltimo)
                {
                    // Putting a stop on or taking it off is noted but not counted as a change.
                    if (r.SlUltimo != 0 && sl != 0 && r.PrecoEnt != 0)
                    {
                        r.SlMudancas++;
                        if (Math.Abs(sl - r.PrecoEnt) > Math.Abs(r.SlUltimo - r.PrecoEnt))
                            r.SlAfastamentos++;
                    }
                    r.SlUltimo = sl;
                    _sujo = true;
                }
                if (tp != r.Tp)
                {
                    r.Tp = tp;
                    _sujo = true;
                }
            }
        }

        // ---- history ----

        // 32-bit FNV-1a over the label's UTF-16 units, low 31 bits; 0 stays for manual trades.
        private static long Magic(string rotulo)
        {
            uint hash = 2166136261;
            foreach (var unidade in rotulo)
            {
                hash ^= unidade;
                hash = unchecked(hash * 16777619);
            }
            var magic = (long)(hash & 0x7FFFFFFF);
            return magic == 0 ? 1 : magic;
        }

        private InfoAtivo Ativo(Dictionary<string, InfoAtivo> cache, string nome)
        {
            InfoAtivo info;
            if (cache.TryGetValue(nome, out info))
                return info;
            info = new InfoAtivo();
            try
            {
                var s = Symbols.GetSymbol(nome);
                if (s != null)
                {
                    info.Casas = s.Digits > 0 ? s.Digits : 5;
                    if (s.TickSize > 0)
                        info.ValorPonto = s.TickValue / s.TickSize * s.LotSize;
                }
            }
            catch (Exception)
            {
                // an unknown symbol keeps its 8 digits and no point value
            }
            cache[nome] = info;
            return info;
        }

        private static string Cabecalho()
        {
            return "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;" +
                   "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;" +
                   "sl_afastamentos;saldo_abertura;posicoes_abertas\n";
        }

        private void GravaHistorico()
        {
            var inicio = Server.Time.AddYears(-AnosDeHistorico);
            var abertas = new HashSet<long>(Positions.Select(p => (long)p.Id));

            // One record per closing: a position closed in three parts has three. A position
            // whose last closing lies in the period is written whole, with the closings that
            // came before the period.
            var grupos = History
                .GroupBy(h => (long)h.PositionId)
                .Where(g => g.Max(h => h.ClosingTime) >= inicio)
                .OrderBy(g => g.Min(h => h.EntryTime))
                .ToList();

            var ativos = new Dictionary<string, InfoAtivo>();
            var canais = new Dictionary<string, int>();
            var razoes = new SortedDictionary<string, List<double>>(StringComparer.Ordinal);
            int liquidoSim = 0, liquidoNao = 0, gravadas = 0;
            var sb = new StringBuilder(Cabecalho());

            foreach (var g in grupos)
            {
                if (abertas.Contains(g.Key))
                    continue;  // only partly closed
                var registros = g.ToList();
                var primeiro = registros.OrderBy(h => h.EntryTime).First();
                double volume = registros.Sum(h => h.Quantity);
                if (volume <= 0)
                    continue;

                // The name it closed with: a symbol the broker renamed while it was open is
                // still found by it, digits and point value.
                var ultimo = registros.OrderBy(h => h.ClosingTime).Last();
                var fechamento = ultimo.ClosingTime;
                double precoEnt = registros.Sum(h => h.EntryPrice * h.Quantity) / volume;
                double precoSai = registros.Sum(h => h.ClosingPrice * h.Quantity) / volume;
                double bruto = registros.Sum(h => h.GrossProfit);
                double comissao = registros.Sum(h => h.Commissions);
                double swap = registros.Sum(h => h.Swap);
                string simbolo = Limpa(ultimo.SymbolName);
                var info = Ativo(ativos, ultimo.SymbolName);
                int casas = info.Casas;

                string rotulo = primeiro.Label ?? "";
                string comentario = primeiro.Comment ?? "";
                long magic = 0;
                if (rotulo.Length > 0)
                {
                    magic = Magic(rotulo);
                    comentario = comentario.Length == 0 ? rotulo : rotulo + " | " + comentario;
                }

                sb.Append(g.Key.ToString(Inv)).Append(';')
                  .Append(Quando(primeiro.EntryTime)).Append(';')
                  .Append(Quando(fechamento)).Append(';')
                  .Append(simbolo).Append(';')
                  .Append(primeiro.TradeType == TradeType.Buy ? "buy" : "sell").Append(';')
                  .Append(volume.ToString("0.00##", Inv)).Append(';')
                  .Append(Num(precoEnt, casas)).Append(';')
                  .Append(Num(precoSai, casas)).Append(';')
                  .Append(Num(bruto, 2)).Append(';')
                  .Append(Num(comissao, 2)).Append(';')
                  .Append(Num(swap, 2)).Append(';')
                  .Append(magic.ToString(Inv)).Append(';')
                  .Append(Limpa(comentario)).Append(';');

                // An empty column means the monitor never saw the position open.
                Rastro r;
                if (_rastros.TryGetValue(g.Key, out r))
                {
                    sb.Append(Num(r.SlInicial, casas)).Append(';')
                      .Append(Num(r.SlUltimo, casas)).Append(';')
                      .Append(Num(info.ValorPonto, 6)).Append(';')
                      .Append(r.Tp != 0 ? Num(r.Tp, casas) : "").Append(';')
                      .Append(r.SlMudancas.ToString(Inv)).Append(';')
                      .Append(r.SlAfastamentos.ToString(Inv)).Append(';')
                      .Append(r.SaldoAbertura > 0 ? Num(r.SaldoAbertura, 2) : "").Append(';')
                      .Append(r.PosicoesAbertas.ToString(Inv));
                }
                else
                {
                    sb.Append(";;").Append(Num(info.ValorPonto, 6)).Append(";;;;;");
                }
                sb.Append('\n');
                gravadas++;

                // diagnostics
                double liquido = registros.Sum(h => h.NetProfit);
                if (Math.Abs(bruto + comissao + swap - liquido) <= 0.011)
                    liquidoSim++;
                else
                    liquidoNao++;
                foreach (var h in registros)
                    Conta(canais, h.Channel);
                double denominador = Math.Abs(precoSai - precoEnt) * volume * info.ValorPonto;
                if (denominador > 0 && Math.Abs(bruto) >= 0.5)
                {
                    List<double> lista;
                    if (!razoes.TryGetValue(simbolo, out lista))
                        razoes[simbolo] = lista = new List<double>();
                    lista.Add(Math.Abs(bruto) / denominador);
                }
            }

            bool escrito = Grava("posicoes.csv", sb.ToString());
            GravaConta();
            foreach (var p in Positions)
                Conta(canais, p.Channel);
            GravaDiagnostico(gravadas, liquidoSim, liquidoNao, canais, razoes);

            // A write that failed is tried again at the next tick, not a whole period later.
            if (escrito)
                _ultimaGravacao = DateTime.UtcNow;
            if (MostrarAviso)
            {
                Chart.DrawStaticText(AVISO,
                    string.Format(Inv, "CADRIX Vuro ativo — {0} operações enviadas ao aplicativo ({1:HH:mm})", gravadas, DateTime.Now),
                    VerticalAlignment.Top, HorizontalAlignment.Left, Color.FromHex("#3987E5"));
            }
        }

        private static void Conta(Dictionary<string, int> canais, string canal)
        {
            var chave = string.IsNullOrEmpty(canal) ? "(vazio)" : canal;
            int n;
            canais.TryGetValue(chave, out n);
            canais[chave] = n + 1;
        }

        private void GravaConta()
        {
            var local = (long)Math.Round(TimeZoneInfo.Local.GetUtcOffset(DateTime.Now).TotalMinutes);
            AnotaDistancia(Server.Time, -local);
            var corretora = Limpa(Account.BrokerName);
            var sb = new StringBuilder();
            sb.Append("campo;valor\n");
            sb.Append("ea_versao;").Append(FORMATO.ToString(Inv)).Append('\n');
            sb.Append("plataforma;ctrader\n");
            sb.Append("robo_versao;").Append(ROBO_VERSAO).Append('\n');
            sb.Append("conta;").Append(Account.Number.ToString(Inv)).Append('\n');
            sb.Append("servidor_menos_local_min;").Append((-local).ToString(Inv)).Append('\n');
            sb.Append("fuso_servidor_min;0\n");
            sb.Append("fuso_local_min;").Append(local.ToString(Inv)).Append('\n');
            sb.Append("corretora;").Append(corretora).Append('\n');
            sb.Append("servidor;").Append(corretora).Append(Account.IsLive ? "-Live" : "-Demo").Append('\n');
            sb.Append("moeda;").Append(Limpa(Account.Asset.Name)).Append('\n');
            sb.Append("saldo;").Append(Num(Account.Balance, 2)).Append('\n');
            sb.Append("patrimonio;").Append(Num(Account.Equity, 2)).Append('\n');
            sb.Append("demo;").Append(Account.IsLive ? "nao" : "sim").Append('\n');
            sb.Append("atualizado;").Append(Quando(Server.Time)).Append('\n');
            sb.Append("servidor_menos_local_historico;").Append(HistoricoDasDistancias()).Append('\n');
            Grava("conta.csv", sb.ToString());
        }

        private void GravaDiagnostico(int gravadas, int liquidoSim, int liquidoNao,
                                      Dictionary<string, int> canais,
                                      SortedDictionary<string, List<double>> razoes)
        {
            var sb = new StringBuilder();
            sb.Append("CadrixMonitor (cTrader) — diagnóstico\n");
            sb.Append("pasta: ").Append(Path.GetFullPath(_pasta)).Append('\n');
            sb.Append("operações gravadas: ").Append(gravadas.ToString(Inv)).Append('\n');
            sb.Append("bruto+comissão+swap = líquido: ").Append(liquidoSim.ToString(Inv)).Append(" sim, ")
              .Append(liquidoNao.ToString(Inv)).Append(" não\n");
            sb.Append('\n');
            sb.Append("canais (Channel):\n");
            foreach (var c in canais.OrderByDescending(c => c.Value))
                sb.Append("  ").Append(c.Key).Append(": ").Append(c.Value.ToString(Inv)).Append('\n');
            sb.Append('\n');
            sb.Append("valor_ponto — mediana de lucro ÷ (distância × volume × valor_ponto), por ativo:\n");
            foreach (var par in razoes)
            {
                var lista = par.Value.OrderBy(x => x).ToList();
                sb.Append("  ").Append(par.Key).Append(": ").Append(lista[lista.Count / 2].ToString("F3", Inv))
                  .Append(" (").Append(lista.Count.ToString(Inv)).Append(" operações)\n");
            }
            Grava("diagnostico.txt", sb.ToString());
        }
    }
}

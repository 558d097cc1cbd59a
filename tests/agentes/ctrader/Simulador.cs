// The platform side of the stand-in: scripted accounts driving the cBot. Reads a timeline of
// platform events (written by the tests from a scripted account), runs one robot instance per
// account as cTrader would, and copies what the robot wrote at every checkpoint.
//   mono ctrader_simulado.exe <timeline> <robot.dll> <output folder> <robot's data folder>
// An exception that escapes the robot stops that instance, as the platform does; it is noted in
// the checkpoint's state file. The computer's clock (DateTime.UtcNow, DateTime.Now) is the
// timeline's, set off by as much as the timeline moved it by hand: run under libfaketime, the
// clock file named by FAKETIME_TIMESTAMP_FILE is rewritten before the robot runs whenever the
// time changed. Each file the robot writes is noted with the computer's time it was written at,
// for the program's freshness test.
// The timeline ends with "fim N" (N steps before it). Only after that step, all played, is fim.txt
// written in the output folder: a run that ends without it ended early, whatever its exit code
// says. A fault of the stand-in or of the timeline ends it with code 3 and the reason in erro.txt.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Reflection.Emit;
using System.Runtime.InteropServices;
using System.Text;
using System.Threading;
using cAlgo.API.Internals;

namespace cAlgo.API.Simulacao
{
    public sealed class Conta : IAccount
    {
        public string BrokerName { get; set; }
        public int Number { get; set; }
        public double Balance { get; set; }
        public double Equity { get { return Balance; } }
        public bool IsLive { get; set; }
        public Asset Asset { get; set; }
    }

    public sealed class Plataforma : IServer
    {
        public Conta Conta = new Conta();
        public Positions Posicoes;
        public readonly List<Position> Abertas = new List<Position>();
        public History Historico = new History();
        public Symbols Simbolos = new Symbols();
        public Chart Grafico = new Chart();
        public Timer Relogio = new Timer();
        public List<string> Diario = new List<string>();
        public readonly Dictionary<string, string> Parametros = new Dictionary<string, string>();
        public DateTime Time { get; set; }
        public Robot Robo;
        public bool Rodando;
        public bool Caiu;
        public DateTime UltimoTique;  // the last timer event, or the robot's start
    }

    public static class Simulador
    {
        static readonly CultureInfo Inv = CultureInfo.InvariantCulture;
        static readonly Dictionary<int, Plataforma> Contas = new Dictionary<int, Plataforma>();
        static Type TipoDoRobo;
        static DateTime Agora = new DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        static long Desvio;           // seconds the computer's clock was set off by hand
        static bool RelogioMudou;     // the clock file is behind the timeline
        static bool ArquivosMudaram;  // the robot ran, or a file was touched, since the last look

        public static int Main(string[] args)
        {
            var saida = Path.GetFullPath(args[2]);
            try
            {
                Directory.CreateDirectory(saida);
                Jogar(File.ReadAllLines(args[0], new UTF8Encoding(false)), args[1], saida, args[3]);
                return 0;
            }
            catch (Exception e)
            {
                File.WriteAllText(Path.Combine(saida, "erro.txt"), e.ToString());
                return 3;
            }
        }

        static void Jogar(string[] linhas, string dll, string saida, string pastaDoRobo)
        {
            var robo = Assembly.LoadFrom(Path.GetFullPath(dll));
            Directory.CreateDirectory(pastaDoRobo);
            Directory.SetCurrentDirectory(pastaDoRobo);
            TipoDoRobo = robo.GetTypes().First(t => t.IsSubclassOf(typeof(Robot)) && !t.IsAbstract);
            File.WriteAllText(Path.Combine(saida, "sandbox.txt"), string.Join("\n", ForaDoSandbox(robo)));
            int passos = 0;
            foreach (var linha in linhas)
            {
                var c = Partes(linha);
                if (c.Count == 0)
                    continue;
                if (c[0] == "fim")
                {
                    if (Int(c[1]) != passos)
                        throw new InvalidDataException("a linha do tempo tinha " + c[1] + " passos, joguei " + passos);
                    File.WriteAllText(Path.Combine(saida, "fim.txt"), passos.ToString(Inv) + "\n");
                    return;
                }
                Executar(c, saida);
                passos++;
                if (ArquivosMudaram)
                    NotarEscritas();
                ArquivosMudaram = false;
            }
            throw new InvalidDataException("a linha do tempo acabou sem o passo fim");
        }

        [DllImport("libc")]
        static extern void tzset();

        static double Num(string s) { return double.Parse(s, NumberStyles.Float, Inv); }
        static double? NumOuNada(string s) { return s == "-" ? (double?)null : Num(s); }

        static void Executar(List<string> c, string saida)
        {
            int login;
            Plataforma p = null;
            if (c.Count > 1 && int.TryParse(c[1], NumberStyles.Integer, Inv, out login))
                Contas.TryGetValue(login, out p);
            switch (c[0])
            {
                case "zona":
                    // The computer's zone changes (summer time): what the robot reads of it next.
                    // The C library's too, at once: libfaketime turns the clock file's seconds to
                    // a date and back through it, and with the old zone on one side and the new on
                    // the other the computer's clock would move by the change.
                    Environment.SetEnvironmentVariable("TZ", c[1]);
                    tzset();
                    TimeZoneInfo.ClearCachedData();
                    break;
                case "cultura":
                    var cultura = new CultureInfo(c[1]);
                    Thread.CurrentThread.CurrentCulture = cultura;
                    Thread.CurrentThread.CurrentUICulture = cultura;
                    break;
                case "conta":
                    p = new Plataforma();
                    p.Time = Agora;
                    p.Conta.Number = Int(c[1]);
                    p.Conta.BrokerName = c[2];
                    p.Conta.Asset = new Asset { Name = c[3] };
                    p.Conta.IsLive = c[4] == "1";
                    Contas[p.Conta.Number] = p;
                    break;
                case "ativo":
                    p.Simbolos.Mapa[c[2]] = new Symbol
                    {
                        Name = c[2], Digits = Int(c[3]), TickSize = Num(c[4]), TickValue = Num(c[5]),
                        LotSize = long.Parse(c[6], Inv),
                    };
                    break;
                case "parametro":
                    p.Parametros[c[2]] = c[3];
                    break;
                case "hora":
                    Agora = DateTime.Parse(c[1], Inv, DateTimeStyles.AdjustToUniversal | DateTimeStyles.AssumeUniversal);
                    foreach (var q in Contas.Values)
                        q.Time = Agora;
                    RelogioMudou = true;
                    break;
                case "desvio":
                    Desvio += long.Parse(c[1], Inv);
                    RelogioMudou = true;
                    break;
                case "desordena":
                    p.Historico.Desordenada = c[2] == "1";
                    break;
                case "renomeia":
                {
                    var simbolo = p.Simbolos.Mapa[c[2]];
                    p.Simbolos.Mapa.Remove(c[2]);
                    simbolo.Name = c[3];
                    p.Simbolos.Mapa[c[3]] = simbolo;
                    foreach (var pos in p.Abertas.Where(x => x.SymbolName == c[2]))
                        pos.SymbolName = c[3];
                    break;
                }
                case "retira":
                    p.Simbolos.Mapa.Remove(c[2]);
                    break;
                case "saldo":
                    p.Conta.Balance = Num(c[2]);
                    break;
                case "inicia":
                    Iniciar(p);
                    break;
                case "para":
                    if (p.Rodando)
                        Protegido(p, () => p.Robo.Parar());
                    p.Rodando = false;
                    p.Relogio.Stop();
                    break;
                case "abre":
                {
                    var pos = new Position
                    {
                        Id = Int(c[2]), SymbolName = c[3], TradeType = c[4] == "buy" ? TradeType.Buy : TradeType.Sell,
                        Quantity = Num(c[5]), EntryPrice = Num(c[6]), StopLoss = NumOuNada(c[7]),
                        TakeProfit = NumOuNada(c[8]), Label = c[9], Comment = c[10], Channel = c[11],
                        EntryTime = p.Time,
                    };
                    p.Abertas.Add(pos);
                    Avisar(p, () => p.Posicoes.Aberta(pos));
                    break;
                }
                case "modifica":
                {
                    var pos = p.Abertas.First(x => x.Id == Int(c[2]));
                    pos.StopLoss = NumOuNada(c[3]);
                    pos.TakeProfit = NumOuNada(c[4]);
                    Avisar(p, () => p.Posicoes.Modificada(pos));
                    break;
                }
                case "fecha":
                {
                    var pos = p.Abertas.First(x => x.Id == Int(c[2]));
                    double qtd = Num(c[3]), bruto = Num(c[5]), comissoes = Num(c[6]), swap = Num(c[7]);
                    p.Historico.Lista.Add(new HistoricalTrade
                    {
                        PositionId = pos.Id, SymbolName = pos.SymbolName, TradeType = pos.TradeType,
                        Quantity = qtd, EntryPrice = pos.EntryPrice, ClosingPrice = Num(c[4]),
                        EntryTime = pos.EntryTime, ClosingTime = p.Time, GrossProfit = bruto,
                        Commissions = comissoes, Swap = swap, NetProfit = bruto + comissoes + swap,
                        Label = pos.Label, Comment = pos.Comment, Channel = pos.Channel,
                    });
                    pos.Quantity = Math.Round(pos.Quantity - qtd, 8);
                    if (pos.Quantity <= 0)
                    {
                        p.Abertas.Remove(pos);
                        Avisar(p, () => p.Posicoes.Fechada(pos));
                    }
                    else
                    {
                        Avisar(p, () => p.Posicoes.Modificada(pos));
                    }
                    break;
                }
                case "timer":
                    // An event once the robot's own interval has gone by, however long the step.
                    if (p.Rodando && p.Relogio.Segundos > 0 && (Agora - p.UltimoTique).TotalSeconds >= p.Relogio.Segundos)
                    {
                        p.UltimoTique = Agora;
                        Protegido(p, () => p.Robo.Tique());
                    }
                    break;
                case "falha_historico":
                    p.Historico.Falhas += Int(c[2]);
                    break;
                case "falha_grafico":
                    p.Grafico.Falhas += Int(c[2]);
                    break;
                case "bloqueia":
                    Directory.CreateDirectory(c[1]);
                    break;
                case "libera":
                    if (Directory.Exists(c[1]))
                        Directory.Delete(c[1], true);
                    break;
                case "anexa":
                    File.AppendAllText(c[1], c[2].Replace("|", "\n").Replace('\u2400', '\0') + "\n");
                    ArquivosMudaram = true;
                    break;
                case "verifica":
                    Verificar(Path.Combine(saida, "verifica-" + c[1]));
                    break;
                case "coleta":
                    // The platform's runtime collects its garbage, every generation, that many times.
                    for (int i = Int(c[1]); i > 0; i--)
                        GC.Collect();
                    break;
                default:
                    throw new InvalidDataException("passo desconhecido: " + string.Join(" ", c));
            }
        }

        static int Int(string s) { return int.Parse(s, Inv); }

        static void Iniciar(Plataforma p)
        {
            var robo = (Robot)Activator.CreateInstance(TipoDoRobo);
            // The platform fills every parameter: its default, or the value given, kept in bounds.
            foreach (var prop in TipoDoRobo.GetProperties())
            {
                var atributo = prop.GetCustomAttribute<ParameterAttribute>();
                if (atributo == null)
                    continue;
                object valor = atributo.DefaultValue;
                string dado;
                if (p.Parametros.TryGetValue(prop.Name, out dado))
                    valor = prop.PropertyType == typeof(bool) ? (object)(dado == "1") : (object)Num(dado);
                if (prop.PropertyType != typeof(bool))
                    valor = Math.Max(atributo.MinValue, Math.Min(atributo.MaxValue, Convert.ToDouble(valor, Inv)));
                prop.SetValue(robo, Convert.ChangeType(valor, prop.PropertyType, Inv));
            }
            robo.Plataforma = p;
            p.Posicoes = new Positions(p.Abertas);
            p.Grafico.Textos.Clear();
            p.Robo = robo;
            p.Rodando = true;
            p.Caiu = false;
            p.UltimoTique = Agora;
            Protegido(p, () => robo.Iniciar());
        }

        static void Avisar(Plataforma p, Action acao)
        {
            if (p.Rodando)
                Protegido(p, acao);
        }

        static long SegundosDoComputador()
        {
            return (long)(Agora - Epoca).TotalSeconds + Desvio;
        }

        static void Protegido(Plataforma p, Action acao)
        {
            ArquivosMudaram = true;
            var relogio = Environment.GetEnvironmentVariable("FAKETIME_TIMESTAMP_FILE");
            if (RelogioMudou && !string.IsNullOrEmpty(relogio))
            {
                // Put in place whole: libfaketime reads the file at every clock call.
                File.WriteAllText(relogio + ".novo", SegundosDoComputador().ToString(Inv) + "\n");
                File.Replace(relogio + ".novo", relogio, null);
                RelogioMudou = false;
            }
            try
            {
                acao();
            }
            catch (Exception e)
            {
                p.Rodando = false;
                p.Caiu = true;
                p.Diario.Add("cBot parado por uma exceção: " + e.Message);
            }
        }

        static readonly DateTime Epoca = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        // File under the data folder -> (its last write as the disk has it, the computer's time then).
        static readonly Dictionary<string, KeyValuePair<DateTime, long>> Escritas =
            new Dictionary<string, KeyValuePair<DateTime, long>>();

        static void NotarEscritas()
        {
            if (!Directory.Exists("contas"))
                return;
            foreach (var arquivo in Directory.GetFiles("contas", "*", SearchOption.AllDirectories))
            {
                var disco = File.GetLastWriteTimeUtc(arquivo);
                KeyValuePair<DateTime, long> visto;
                if (!Escritas.TryGetValue(arquivo, out visto) || visto.Key != disco)
                    Escritas[arquivo] = new KeyValuePair<DateTime, long>(disco, SegundosDoComputador());
            }
        }

        static void Verificar(string pasta)
        {
            if (Directory.Exists(pasta))
                Directory.Delete(pasta, true);
            Copiar(Path.GetFullPath("contas"), Path.Combine(pasta, "contas"));
            // How long before this checkpoint each file was written, on the computer's clock (less
            // than nothing when the clock was set back since).
            File.WriteAllLines(Path.Combine(pasta, "idades.txt"), Escritas
                .Where(e => File.Exists(e.Key))
                .Select(e => e.Key.Replace('\\', '/') + "\t" + (SegundosDoComputador() - e.Value.Value).ToString(Inv)));
            foreach (var p in Contas.Values)
            {
                var n = p.Conta.Number.ToString(Inv);
                File.WriteAllLines(Path.Combine(pasta, "diario-" + n + ".txt"), p.Diario);
                string aviso;
                p.Grafico.Textos.TryGetValue("CadrixMonitorAviso", out aviso);
                File.WriteAllText(Path.Combine(pasta, "aviso-" + n + ".txt"), aviso ?? "");
                File.WriteAllText(Path.Combine(pasta, "estado-" + n + ".txt"), p.Caiu ? "caiu" : p.Rodando ? "rodando" : "parado");
            }
        }

        static void Copiar(string de, string para)
        {
            Directory.CreateDirectory(para);
            if (!Directory.Exists(de))
                return;
            foreach (var arquivo in Directory.GetFiles(de))
                File.Copy(arquivo, Path.Combine(para, Path.GetFileName(arquivo)));
            foreach (var sub in Directory.GetDirectories(de))
                Copiar(sub, Path.Combine(para, Path.GetFileName(sub)));
        }

        // Tokens separated by blanks; "..." holds blanks, with \" and \\ inside.
        static List<string> Partes(string linha)
        {
            var partes = new List<string>();
            int i = 0;
            while (i < linha.Length)
            {
                if (linha[i] == ' ') { i++; continue; }
                var sb = new StringBuilder();
                if (linha[i] == '"')
                {
                    i++;
                    while (i < linha.Length && linha[i] != '"')
                    {
                        if (linha[i] == '\\' && i + 1 < linha.Length) i++;
                        sb.Append(linha[i++]);
                    }
                    i++;
                }
                else
                {
                    while (i < linha.Length && linha[i] != ' ')
                        sb.Append(linha[i++]);
                }
                partes.Add(sb.ToString());
            }
            return partes;
        }

        // What the sandbox of a robot without access rights lets it call on files: reading and
        // writing whole files, moving and deleting them, folders and paths inside its own data
        // folder. Anything else of System.IO, and any network or process call, is listed.
        static readonly HashSet<string> Permitidos = new HashSet<string>
        {
            "System.IO.Path.Combine", "System.IO.Path.GetFullPath", "System.IO.Directory.CreateDirectory",
            "System.IO.File.Exists", "System.IO.File.ReadAllLines", "System.IO.File.WriteAllText",
            "System.IO.File.Move", "System.IO.File.Delete",
        };

        static IEnumerable<string> ForaDoSandbox(Assembly robo)
        {
            var codigos = new Dictionary<short, OpCode>();
            foreach (var campo in typeof(OpCodes).GetFields(BindingFlags.Public | BindingFlags.Static))
            {
                var op = (OpCode)campo.GetValue(null);
                codigos[op.Value] = op;
            }
            var achados = new SortedSet<string>(StringComparer.Ordinal);
            const BindingFlags todos = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                       BindingFlags.Static | BindingFlags.DeclaredOnly;
            foreach (var tipo in robo.GetTypes())
            {
                var metodos = tipo.GetMethods(todos).Cast<MethodBase>().Concat(tipo.GetConstructors(todos));
                foreach (var metodo in metodos)
                {
                    var corpo = metodo.GetMethodBody();
                    if (corpo == null)
                        continue;
                    var il = corpo.GetILAsByteArray();
                    int i = 0;
                    while (i < il.Length)
                    {
                        short valor = il[i] == 0xFE ? (short)(0xFE00 | il[i + 1]) : il[i];
                        var op = codigos[valor];
                        i += op.Size;
                        if (op.OperandType == OperandType.InlineMethod)
                        {
                            int token = BitConverter.ToInt32(il, i);
                            var chamado = metodo.Module.ResolveMethod(token,
                                tipo.IsGenericType ? tipo.GetGenericArguments() : null,
                                metodo.IsGenericMethod ? metodo.GetGenericArguments() : null);
                            var nome = chamado.DeclaringType.FullName + "." + chamado.Name;
                            var ns = chamado.DeclaringType.Namespace ?? "";
                            bool vigiado = ns == "System.IO" || ns.StartsWith("System.Net") ||
                                           chamado.DeclaringType.FullName == "System.Diagnostics.Process";
                            if (vigiado && !Permitidos.Contains(nome))
                                achados.Add(nome);
                        }
                        i += Tamanho(op, il, i);
                    }
                }
            }
            return achados;
        }

        static int Tamanho(OpCode op, byte[] il, int i)
        {
            switch (op.OperandType)
            {
                case OperandType.InlineNone: return 0;
                case OperandType.ShortInlineBrTarget:
                case OperandType.ShortInlineI:
                case OperandType.ShortInlineVar: return 1;
                case OperandType.InlineVar: return 2;
                case OperandType.InlineI8:
                case OperandType.InlineR: return 8;
                case OperandType.InlineSwitch: return 4 + 4 * BitConverter.ToInt32(il, i);
                default: return 4;
            }
        }
    }
}

// A stand-in of the part of cTrader's automation API that the monitoring cBot uses, written by
// this project from the API's public shape (robot base, positions and their events, history,
// account, symbols, server time, chart, timer, print), so that the cBot's unchanged source
// compiles here with Mono and runs against scripted accounts. The platform's side (what the
// tests script) lives in cAlgo.API.Simulacao.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using cAlgo.API.Internals;

namespace cAlgo.API
{
    public enum TimeZones { UTC }
    public enum AccessRights { None, FileSystem, Internet, FullAccess }
    public enum TradeType { Buy, Sell }
    public enum VerticalAlignment { Top, Center, Bottom }
    public enum HorizontalAlignment { Left, Center, Right }

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class RobotAttribute : Attribute
    {
        public TimeZones TimeZone { get; set; }
        public AccessRights AccessRights { get; set; }
    }

    [AttributeUsage(AttributeTargets.Property)]
    public sealed class ParameterAttribute : Attribute
    {
        public ParameterAttribute(string name)
        {
            Name = name;
            MinValue = double.MinValue;
            MaxValue = double.MaxValue;
        }
        public string Name { get; private set; }
        public object DefaultValue { get; set; }
        public double MinValue { get; set; }
        public double MaxValue { get; set; }
    }

    public sealed class Color
    {
        public string Hex { get; private set; }
        public static Color FromHex(string hex) { return new Color { Hex = hex }; }
    }

    public sealed class Asset
    {
        public string Name { get; internal set; }
    }

    public sealed class Position
    {
        public int Id { get; internal set; }
        public string SymbolName { get; internal set; }  // the broker may rename it while open
        public TradeType TradeType { get; internal set; }
        public double Quantity { get; internal set; }
        public double EntryPrice { get; internal set; }
        public DateTime EntryTime { get; internal set; }
        public double? StopLoss { get; internal set; }
        public double? TakeProfit { get; internal set; }
        public string Label { get; internal set; }
        public string Comment { get; internal set; }
        public string Channel { get; internal set; }
    }

    public sealed class HistoricalTrade
    {
        public int PositionId { get; internal set; }
        public string SymbolName { get; internal set; }
        public TradeType TradeType { get; internal set; }
        public double Quantity { get; internal set; }
        public double EntryPrice { get; internal set; }
        public double ClosingPrice { get; internal set; }
        public DateTime EntryTime { get; internal set; }
        public DateTime ClosingTime { get; internal set; }
        public double GrossProfit { get; internal set; }
        public double Commissions { get; internal set; }
        public double Swap { get; internal set; }
        public double NetProfit { get; internal set; }
        public string Label { get; internal set; }
        public string Comment { get; internal set; }
        public string Channel { get; internal set; }
    }

    public sealed class PositionOpenedEventArgs { public Position Position { get; internal set; } }
    public sealed class PositionModifiedEventArgs { public Position Position { get; internal set; } }
    public sealed class PositionClosedEventArgs { public Position Position { get; internal set; } }

    public sealed class Positions : IEnumerable<Position>
    {
        internal readonly List<Position> Lista;
        internal Positions(List<Position> lista) { Lista = lista; }
        public int Count { get { return Lista.Count; } }
        public event Action<PositionOpenedEventArgs> Opened;
        public event Action<PositionModifiedEventArgs> Modified;
        public event Action<PositionClosedEventArgs> Closed;
        public IEnumerator<Position> GetEnumerator() { return Lista.ToList().GetEnumerator(); }
        IEnumerator IEnumerable.GetEnumerator() { return GetEnumerator(); }
        internal void Aberta(Position p) { if (Opened != null) Opened(new PositionOpenedEventArgs { Position = p }); }
        internal void Modificada(Position p) { if (Modified != null) Modified(new PositionModifiedEventArgs { Position = p }); }
        internal void Fechada(Position p) { if (Closed != null) Closed(new PositionClosedEventArgs { Position = p }); }
    }

    public sealed class History : IEnumerable<HistoricalTrade>
    {
        internal readonly List<HistoricalTrade> Lista = new List<HistoricalTrade>();
        internal int Falhas;
        internal bool Desordenada;  // handed over last record first: the platform owes no order
        public IEnumerator<HistoricalTrade> GetEnumerator()
        {
            if (Falhas > 0)
            {
                Falhas--;
                throw new InvalidOperationException("o histórico está sendo atualizado");
            }
            var copia = Lista.ToList();
            if (Desordenada)
                copia.Reverse();
            return copia.GetEnumerator();
        }
        IEnumerator IEnumerable.GetEnumerator() { return GetEnumerator(); }
    }

    public sealed class Symbol
    {
        public string Name { get; internal set; }
        public int Digits { get; internal set; }
        public double TickSize { get; internal set; }
        public double TickValue { get; internal set; }  // per unit of volume
        public long LotSize { get; internal set; }
    }

    public sealed class Symbols
    {
        internal readonly Dictionary<string, Symbol> Mapa = new Dictionary<string, Symbol>();
        public Symbol GetSymbol(string name)
        {
            Symbol s;
            if (!Mapa.TryGetValue(name, out s))
                throw new ArgumentException("símbolo desconhecido: " + name);
            return s;
        }
    }

    public sealed class Chart
    {
        internal readonly Dictionary<string, string> Textos = new Dictionary<string, string>();
        internal int Falhas;
        public void DrawStaticText(string name, string text, VerticalAlignment v, HorizontalAlignment h, Color color)
        {
            if (Falhas > 0)
            {
                Falhas--;
                throw new InvalidOperationException("o gráfico foi fechado");
            }
            Textos[name] = text;
        }
        public void RemoveObject(string name) { Textos.Remove(name); }
    }

    public sealed class Timer
    {
        internal int Segundos;
        public void Start(int seconds) { Segundos = seconds; }
        public void Start(TimeSpan intervalo) { Segundos = (int)intervalo.TotalSeconds; }
        public void Stop() { Segundos = 0; }
    }

    public abstract class Robot
    {
        internal Simulacao.Plataforma Plataforma;
        public IAccount Account { get { return Plataforma.Conta; } }
        public Positions Positions { get { return Plataforma.Posicoes; } }
        public History History { get { return Plataforma.Historico; } }
        public Symbols Symbols { get { return Plataforma.Simbolos; } }
        public IServer Server { get { return Plataforma; } }
        public Chart Chart { get { return Plataforma.Grafico; } }
        public Timer Timer { get { return Plataforma.Relogio; } }

        protected virtual void OnStart() { }
        protected virtual void OnTimer() { }
        protected virtual void OnStop() { }

        public void Print(string message, params object[] parameters)
        {
            Plataforma.Diario.Add(parameters.Length == 0 ? message : string.Format(message, parameters));
        }

        internal void Iniciar() { OnStart(); }
        internal void Tique() { OnTimer(); }
        internal void Parar() { OnStop(); }
    }
}

namespace cAlgo.API.Internals
{
    public interface IAccount
    {
        string BrokerName { get; }
        int Number { get; }
        double Balance { get; }
        double Equity { get; }
        bool IsLive { get; }
        Asset Asset { get; }
    }

    public interface IServer { DateTime Time { get; } }
}

// The reference formatter for the save-file tests, run under Mono.
//   probe write DIR      writes reference files into DIR
//   probe read FILE...   prints each file's dictionary, one "key<TAB>type<TAB>value" line a key
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

class Probe {
  static void Write(string dir, string name, Dictionary<string, object> d) {
    using (var f = File.Create(Path.Combine(dir, name))) new BinaryFormatter().Serialize(f, d);
  }

  static int Main(string[] args) {
    var o = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
    if (args[0] == "write") {
      var four = new Dictionary<string, object>();
      four["CurrentLevel"] = 12;
      four["GoldAmount"] = (ulong)1234567890123;
      four["isSoundEnabled"] = false;
      four["KovoCommitTimestamp"] = 3.5f;
      Write(args[1], "four.kv", four);

      var edited = new Dictionary<string, object>();
      edited["a"] = 1; edited["b"] = 2; edited["c"] = 3;
      edited.Remove("b");
      edited["c"] = true;
      edited["d"] = (ulong)4;
      edited["a"] = 0.25f;
      Write(args[1], "edited.kv", edited);

      var kinds = new Dictionary<string, object>();
      string shared = "shared";
      kinds["s1"] = shared; kinds["s2"] = shared; kinds["null"] = null; kinds["ключ ✓"] = "värde";
      kinds["byte"] = (byte)200; kinds["sbyte"] = (sbyte)-5; kinds["char"] = '€'; kinds["decimal"] = -12.50m;
      kinds["double"] = 2.5e-3; kinds["short"] = (short)-3; kinds["ushort"] = (ushort)65535; kinds["long"] = -4L;
      kinds["uint"] = 4000000000u; kinds["timespan"] = TimeSpan.FromSeconds(1.5);
      kinds["utc"] = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
      kinds["unspecified"] = new DateTime(1999, 12, 31);
      Write(args[1], "kinds.kv", kinds);

      Write(args[1], "empty.kv", new Dictionary<string, object>());
      var cleared = new Dictionary<string, object>();
      cleared["x"] = 1; cleared.Clear();
      Write(args[1], "cleared.kv", cleared);

      var forty = new Dictionary<string, object>();
      for (int i = 0; i < 40; i++) forty["key" + i] = i * 7;
      Write(args[1], "forty.kv", forty);
      return 0;
    }
    int status = 0;
    for (int i = 1; i < args.Length; i++) {
      o.WriteLine("== " + Path.GetFileName(args[i]));
      try {
        object root;
        using (var f = File.OpenRead(args[i])) root = new BinaryFormatter().Deserialize(f);
        var d = (Dictionary<string, object>)root;
        d.OnDeserialization(null);
        foreach (var kv in d) o.WriteLine(kv.Key + "\t" + Describe(kv.Value));
      } catch (Exception e) {
        o.WriteLine("ERROR " + e.GetType().Name);
        status = 1;
      }
    }
    o.Flush();
    return status;
  }

  static string Describe(object v) {
    if (v == null) return "Null\t";
    var inv = CultureInfo.InvariantCulture;
    string text;
    if (v is float) text = BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString(inv);
    else if (v is double) text = BitConverter.DoubleToInt64Bits((double)v).ToString(inv);
    else if (v is char) text = ((int)(char)v).ToString(inv);
    else if (v is bool) text = (bool)v ? "1" : "0";
    else if (v is TimeSpan) text = ((TimeSpan)v).Ticks.ToString(inv);
    else if (v is DateTime) text = ((DateTime)v).Ticks.ToString(inv) + "/" + ((int)((DateTime)v).Kind).ToString(inv);
    else text = Convert.ToString(v, inv);
    return v.GetType().Name + "\t" + text;
  }
}

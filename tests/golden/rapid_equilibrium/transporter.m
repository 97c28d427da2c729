function [v N D] = RateLaw(K, C)
% Steady-state velocity of the step 2 -> 3 (its net flux), per unit of total enzyme: v = N/D.
% Rapid equilibrium: the fast links 1:2, 3:4 stay at equilibrium, so that within each segment of
%   forms they join (1, 2; 3, 4) a form's share is its equilibrium weight; the slow lines set the
%   segments' steady state. The weights: 1: k2, 2: k1*Nao, 3: k6*Nai, 4: k5.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k1    line 1: 1 2 k1*Nao
%   K(2) = k2    line 2: 2 1 k2
%   K(3) = k3    line 3: 2 3 k3
%   K(4) = k4    line 4: 3 2 k4
%   K(5) = k5    line 5: 3 4 k5
%   K(6) = k6    line 6: 4 3 k6*Nai
%   K(7) = k7    line 7: 4 1 k7
%   K(8) = k8    line 8: 1 4 k8
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = Nao
%   C(2) = Nai
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% Haldane relation: at equilibrium Nai/Nao = k1*k3*k5*k7/(k2*k4*k6*k8)
k1 = K(1);
k2 = K(2);
k3 = K(3);
k4 = K(4);
k5 = K(5);
k6 = K(6);
k7 = K(7);
k8 = K(8);
Nao = C(1);
Nai = C(2);
N_Nai = -k2*k4*k6*k8;
N_Nao = k1*k3*k5*k7;
D_1 = k2*k5*(k7 + k8);
D_Nai = k2*k6*(k4 + k8);
D_Nao = k1*k5*(k3 + k7);
D_Nai_Nao = k1*k6*(k3 + k4);
N = N_Nai*Nai + N_Nao*Nao;
D = D_1 + D_Nai*Nai + D_Nao*Nao + D_Nai_Nao*Nai*Nao;
v = N/D;
end
